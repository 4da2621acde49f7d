/*
 * A white widget in a fixed-pitch font that collects printed text lines, line segments and
 * positioned labels, and repaints them all on each paint event. Every operation also appends an
 * entry to registro_; pulisci empties the visible content but leaves registro_ intact.
 */
#include "legacy/SuperficieLista.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/WindowUtils.h"

namespace legacy {

SuperficieLista::SuperficieLista(QWidget* parent) : QWidget(parent) {
  setObjectName("SuperficieLista");
  setFont(ui::fixedPitchFont(9));
  setAutoFillBackground(true);
  QPalette sfondo = palette();
  sfondo.setColor(QPalette::Window, Qt::white);
  setPalette(sfondo);
}

void SuperficieLista::pulisci() {
  righe_.clear();
  rigaAperta_ = false;
  segmenti_.clear();
  scritte_.clear();
  registro_.push_back({Operazione::Tipo::Pulisci, {}, false, {}, {}});
  update();
}

// With aCapo false the line stays open: stampa("A", false) followed by stampa("B", true) shows one
// line "AB", and the next stampa starts a new line.
void SuperficieLista::stampa(const QString& testo, bool aCapo) {
  if (rigaAperta_) righe_.last() += testo;
  else righe_.append(testo);
  rigaAperta_ = !aCapo;
  registro_.push_back({Operazione::Tipo::Stampa, testo, aCapo, {}, {}});
  update();
}

void SuperficieLista::linea(QPointF da, QPointF a) {
  segmenti_.push_back({da, a});
  registro_.push_back({Operazione::Tipo::Segmento, {}, false, da, a});
  update();
}

void SuperficieLista::scritta(QPointF punto, const QString& testo) {
  scritte_.push_back({punto, testo});
  registro_.push_back({Operazione::Tipo::Scritta, testo, false, punto, {}});
  update();
}

void SuperficieLista::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setFont(font());
  const QFontMetricsF metrica(font(), this);
  double y = 0;
  for (const QString& riga : righe_) {
    // Lines stack from y=0 by lineSpacing, and adding the ascent turns each line's top into its
    // baseline.
    p.drawText(QPointF(0, y + metrica.ascent()), riga);
    y += metrica.lineSpacing();
  }
  for (const Segmento& s : segmenti_) p.drawLine(s.da, s.a);
  // Labels are offset by the ascent too, so punto marks the top-left of the text.
  for (const Scritta& s : scritte_) p.drawText(QPointF(s.punto.x(), s.punto.y() + metrica.ascent()), s.testo);
}

}  // namespace legacy
