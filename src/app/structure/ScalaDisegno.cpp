#include "app/structure/ScalaDisegno.h"

#include <QComboBox>
#include <QLabel>
#include <string>

#include "app/context/AppContext.h"
#include "app/db/Database.h"
#include "app/db/NumberText.h"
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
  casella_->setGeometry(ui::twipsRect(8880, 240, 735, 315));
  // A pick from the list (mouse or arrow keys); typing starts nothing.
  connect(casella_, &QComboBox::activated, this, [this] { impostaScalaDisegno(); });
  ui::lasciaRaggiungibile(*casella_);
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
  if (!ui::reportStatus(context_.dialogs(), typed.status, QStringLiteral("Scala"))) return;
  const double v = *db::asDouble(typed.value);
  if (context_.openJob()) {
    try {
      job::setScale(context_.database(), context_.openJobId(), v,
                    scalaLetta_ ? scalaLetta_ : context_.openJob()->scale);
      scalaLetta_ = v;
    } catch (const db::Error& e) {
      ui::reportFailure(context_.dialogs(), e);
      if (e.status().reason == db::Reason::ChangedElsewhere) rileggiScala();
    }
  }
  subScala();
  centro_.areaDisegno().disegnaPianta2D();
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
