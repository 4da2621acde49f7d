/*
 * Builds the engine report window: a white List1 in a bold fixed-pitch font, three hidden named
 * lists, and a File menu. Stampa gathers the text of every List1 item and passes it to the print
 * service, whose result goes to ui::avvisaEsitoStampa; Chiudi asks the context's window registry
 * to unload this window.
 */
#include "app/legacy/FrmNews.h"

#include <QMenuBar>

#include "app/context/AppContext.h"
#include "app/ui/PrintService.h"
#include "app/ui/WindowUtils.h"

namespace legacy {

FrmNews::FrmNews(context::AppContext& context) : context_(context) {
  setWindowTitle(QString());
  // Only a title and a close button are requested, with no minimise or maximise buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* central = new QWidget(this);
  setCentralWidget(central);

  list1_ = new QListWidget(central);
  list1_->setObjectName("List1");
  list1_->setGeometry(8, 0, 625, 433);  // the same size in the maximised window
  list1_->setStyleSheet(QStringLiteral("QListWidget { background: white; color: black; }"));
  QFont font = ui::fixedPitchFont(7.5);
  font.setBold(true);
  list1_->setFont(font);
  list1_->setUniformItemSizes(true);
  // Only a name and the hidden state are given to these lists.
  for (const char* nome : {"List2", "List3", "List4"}) {
    auto* nascosta = new QListWidget(central);
    nascosta->setObjectName(nome);
    nascosta->hide();
  }

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName("MnuFiule");
  QAction* stampa = file->addAction(QStringLiteral("Stampa"));
  stampa->setObjectName("MnuStampa");
  QAction* chiudi = file->addAction(QStringLiteral("Chiudi"));
  chiudi->setObjectName("MnuChiudi");
  connect(stampa, &QAction::triggered, this, &FrmNews::stampaElenco);
  connect(chiudi, &QAction::triggered, this, [this] { context_.windows().unload<FrmNews>(); });
}

void FrmNews::stampaElenco() {
  // An empty list reaches neither the print service nor any message.
  if (list1_->count() == 0) return;
  QStringList righe;
  for (int i = 0; i < list1_->count(); ++i) righe << list1_->item(i)->text();
  // Items are taken in list order, one line each, with "edificio.out" passed along with them to
  // stampaRighe.
  ui::avvisaEsitoStampa(context_.dialogs(), context_.printService().stampaRighe(righe, QStringLiteral("edificio.out")));
}

}  // namespace legacy
