/*
 * Builds the workbench listing window: a printer button above a fixed-pitch list that
 * ListaRisultati fills through the Listato interface, plus three hidden controls reached through
 * accessors. A click on any listing line replaces the whole listing with the member checks'
 * header. The button sends the listing's lines to the print service under the window title.
 */
#include "app/workbench/FrmLista.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/context/AppContext.h"
#include "app/context/Controls.h"
#include "app/ui/PrintService.h"
#include "app/ui/WindowUtils.h"

namespace workbench {

namespace {

// A 16 x 16 printer: the theme's, else a drawn one.
QIcon iconaStampante() {
  QPixmap disegno(16, 16);
  disegno.fill(Qt::transparent);
  {
    // The painter lives in its own block so it has finished with the pixmap before the pixmap is
    // copied into the icon.
    QPainter p(&disegno);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);  // the sheet going in
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(1, 6, 13, 6);  // the body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 4);  // the printed sheet
  }
  return QIcon::fromTheme(QStringLiteral("document-print"), QIcon(disegno));
}

}  // namespace

ListaRisultati::ListaRisultati(QWidget* parent) : QListWidget(parent) {
  setObjectName("List3");
  setFont(ui::fixedPitchFont(9.75));
  setUniformItemSizes(true);
  // Sorting stays off so lines keep their append order, and the fixed pitch keeps the print-zone
  // columns aligned.
  setSortingEnabled(false);
}

QStringList ListaRisultati::righe() const {
  QStringList righe;
  for (int i = 0; i < count(); ++i) righe << item(i)->text();
  return righe;
}

FrmLista::FrmLista(context::AppContext& context) : context_(context) {
  setWindowTitle(QStringLiteral("Lista risultati"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* layout = new QVBoxLayout(central);

  QPushButton* stampa = context::controls::pictureButton(central, "SSCommand1", QStyle::SP_FileIcon, 0, 0, 480, 480);
  stampa->setIcon(iconaStampante());
  stampa->setIconSize(QSize(16, 16));
  layout->addWidget(stampa, 0, Qt::AlignLeft);
  list3_ = new ListaRisultati(central);
  // Stretch 1 gives the list all the spare height, while the button keeps its size at the left.
  layout->addWidget(list3_, 1);

  // The prompt-driven frame input's controls, never shown.
  command1_ = context::controls::button(central, "Command1", QStringLiteral("Input"), 0, 0, 975, 375);
  list1_ = new QListWidget(central);
  list1_->setObjectName("List1");
  list2_ = new QListWidget(central);
  list2_->setObjectName("List2");
  for (QWidget* nascosto : std::initializer_list<QWidget*>{command1_, list1_, list2_}) nascosto->hide();

  connect(stampa, &QPushButton::clicked, this, &FrmLista::stampaLista);
  // itemClicked fires for any line, so a click anywhere in the listing replaces it.
  connect(list3_, &QListWidget::itemClicked, this, &FrmLista::intestazioneVerifica);
  connect(list1_, &QListWidget::itemClicked, this, [this] { context_.dialogs().info(QStringLiteral("aa")); });
}

void FrmLista::stampaLista() {
  ui::avvisaEsitoStampa(context_.dialogs(), context_.printService().stampaRighe(list3_->righe(), windowTitle()));
}

void FrmLista::intestazioneVerifica() {
  list3_->pulisci();
  list3_->aggiungi(QString::fromLatin1(kIntestazioneVerifica));
}

}  // namespace workbench
