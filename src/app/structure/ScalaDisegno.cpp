#include "app/structure/ScalaDisegno.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QScopeGuard>
#include <algorithm>
#include <string>
#include <utility>

#include "app/context/AppContext.h"
#include "app/db/Database.h"
#include "app/db/NumberText.h"
#include "app/job/Ranges.h"
#include "app/job/Reads.h"
#include "app/job/Typed.h"
#include "app/job/Writes.h"
#include "app/structure/AreaDisegno.h"
#include "app/structure/Centro.h"
#include "app/structure/CentroComune.h"
#include "app/structure/FinestraDisegno.h"
#include "app/structure/Suggerimenti.h"
#include "app/ui/Bindings.h"
#include "app/ui/WindowUtils.h"
#include "app/ui/Windows.h"

namespace structure {

ScalaDisegno::ScalaDisegno(Centro& centro, context::AppContext& context, QWidget* central)
    : centro_(centro), context_(context) {
  QLabel* titolo = pannello(central, "SSPanel17", QStringLiteral("Scala"), 8880, 0, 735, 240);
  centro_.suggerimenti().aggiungi(titolo, QStringLiteral("Scala di rappresentazione"));
  casella_ = new QComboBox(central);
  casella_->setObjectName("Combo3");
  casella_->setEditable(true);
  casella_->setInsertPolicy(QComboBox::NoInsert);
  casella_->addItems(scaleItems());
  casella_->setEditText(QStringLiteral("200"));
  // What is typed stays as typed: no item of the list completes it.
  casella_->setCompleter(nullptr);
  casella_->setGeometry(ui::twipsRect(8880, 240, 735, 315));
  // As wide as the largest scale a job takes, with the arrow; its heading above it alike.
  casella_->setMinimumContentsLength(int(testoCasella(job::kMostScale).size()));
  casella_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  casella_->resize(std::max(casella_->width(), casella_->sizeHint().width()), casella_->height());
  titolo->resize(casella_->width(), titolo->height());
  // A pick from the list (mouse or arrow keys), or a text typed and confirmed.
  // The box also "picks" the item of the text typed when the focus leaves it:
  // while the question about that text is up, the answer settles it.
  connect(casella_, &QComboBox::activated, this, [this] {
    if (!chiedendo_) impostaScalaDisegno();
  });
  connect(casella_->lineEdit(), &QLineEdit::editingFinished, this, [this] { scalaDigitata(); });
  // Return confirms what is typed, once: the box's own Return would also
  // pick the item of that text, a second try of a failed save.
  casella_->lineEdit()->installEventFilter(this);
  ui::lasciaRaggiungibile(*casella_);
}

void ScalaDisegno::seguiClicSullaPianta(QWidget& pianta) {
  // The plan takes no focus: a click on it would leave the typed scale waiting for another change of focus.
  pianta.installEventFilter(this);
}


QString ScalaDisegno::scaleText() const { return casella_->currentText(); }

void ScalaDisegno::setScaleText(const QString& text) { casella_->setEditText(text); }

void ScalaDisegno::subScala() {
  std::optional<double> scale = scaleOfText(scaleText());
  if (!scale) {
    scale = kDefaultScale;
    setScaleText(QStringLiteral("200"));
  }
  centro_.areaDisegno().applicaScala(*scale);
}

void ScalaDisegno::impostaScalaDisegno() {
  // Read as every typed number: a text that is no scale is refused, saying
  // why, and nothing is stored or drawn anew.
  const std::string text = scaleText().toStdString();
  db::Result<db::Value> typed = job::readTyped("Cantiere", "Scala", text);
  if (typed.isOk() && db::isNull(typed.value)) typed.status = db::Status::refusedBecause("Scala", db::notANumber(text));
  if (!ui::reportStatus(context_.dialogs(), typed.status, QStringLiteral("Scala"))) {
    setScaleText(testoCasella(centro_.areaDisegno().scalaDisegnata()));
    return;
  }
  const double v = *db::asDouble(typed.value);
  if (context_.openJob()) {
    try {
      job::setScale(context_.database(), context_.openJobId(), v,
                    scalaLetta_ ? scalaLetta_ : context_.openJob()->scale);
      scalaLetta_ = v;
      nonSalvata_.reset();
    } catch (const db::Error& e) {
      // Refused over another window's scale: that one is read, as every
      // refusal of the kind. Not written: the scale typed stays, drawn, to be
      // stored by the next confirmation or asked about before it is dropped.
      const ui::ValoriDigitati restano = ui::valoriDopoIlGuasto(e.status());
      ui::reportStatus(context_.dialogs(), e.status().asFailure(), QStringLiteral("Scala"), restano);
      if (restano == ui::ValoriDigitati::Nessuno) {
        rileggiScala();
        nonSalvata_.reset();
      } else {
        nonSalvata_ = v;
      }
    }
  }
  subScala();
  centro_.areaDisegno().disegnaPianta2D();
}

void ScalaDisegno::scalaDigitata() {
  if (chiedendo_) return;
  // The scale drawn and stored (a pick leaves the box on it) is no change to
  // confirm; one drawn whose save failed is tried again.
  const std::optional<double> typed = db::parseTyped(scaleText().toStdString());
  if (typed && *typed == centro_.areaDisegno().scalaDisegnata() && !nonSalvata_) return;
  impostaScalaDisegno();
}

bool ScalaDisegno::eventFilter(QObject* watched, QEvent* event) {
  // Return in the box is confirmed here once: the box's own Return would also
  // pick the list's item and try the save a second time.
  if (watched == casella_->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      scalaDigitata();
      return true;
    }
  }
  // Anything else in the box is the box's own: a click in it moves the cursor
  // and applies nothing.
  if (watched == casella_->lineEdit()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonRelease && rilascioTrattenuto_) {
    rilascioTrattenuto_ = false;
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
  // A release held back whose press a message box took is not waited for past the next press.
  rilascioTrattenuto_ = false;
  if (!casella_->lineEdit()->hasFocus()) return QObject::eventFilter(watched, event);
  const std::optional<double> typed = db::parseTyped(scaleText().toStdString());
  if (typed && *typed == centro_.areaDisegno().scalaDisegnata() && !nonSalvata_) {
    return QObject::eventFilter(watched, event);
  }
  scalaDigitata();
  rilascioTrattenuto_ = true;
  return true;
}

bool ScalaDisegno::salvaScala() {
  if (nonSalvata_) impostaScalaDisegno();
  return !nonSalvata_;
}

void ScalaDisegno::scartaScala() {
  if (!std::exchange(nonSalvata_, std::nullopt)) {
    // Typed and never confirmed (the box may have taken it as its item's
    // text since): the scale drawn is the one stored.
    const QString disegnata = testoCasella(centro_.areaDisegno().scalaDisegnata());
    if (scaleText() != disegnata) setScaleText(disegnata);
    return;
  }
  std::optional<db::Value> stored = scalaLetta_;
  if (!stored && context_.openJob()) stored = context_.openJob()->scale;
  if (stored && db::asDouble(*stored)) setScaleText(testoCasella(*db::asDouble(*stored)));
  subScala();
  centro_.areaDisegno().disegnaPianta2D();
}

bool ScalaDisegno::digitataInSospeso() const {
  // A pick from the list, or a text the program put, leaves the box unmodified.
  if (!casella_->lineEdit()->isModified()) return false;
  const std::optional<double> typed = db::parseTyped(scaleText().toStdString());
  return !typed || *typed != centro_.areaDisegno().scalaDisegnata();
}

bool ScalaDisegno::chiediScalaDigitata(const QString& finestra) {
  if (!digitataInSospeso()) return true;
  // The question takes the focus from the box: the answer settles the scale, not the focus leaving.
  chiedendo_ = true;
  const auto fine = qScopeGuard([this] { chiedendo_ = false; });
  return ui::salvareLeModifiche(
      context_.dialogs(), finestra, context_.nomeCantiereAperto(),
      [this] {
        const QString typed = scaleText();
        impostaScalaDisegno();
        // Refused (the box shows the scale drawn again) or not stored: told, and the window stays.
        return !nonSalvata_ && scaleText() == typed;
      },
      [this] { scartaScala(); });
}

void ScalaDisegno::rileggiScala() {
  // Told already: the scale stored now is the one a next pick goes over.
  try {
    if (const std::optional<job::Cantiere> c = job::readJob(context_.database(), context_.openJobId())) {
      scalaLetta_ = job::valueOf(c->Scala);
    }
  } catch (const db::Error&) {
    // Not read: the next pick is refused again, and told.
  }
}

}  // namespace structure
