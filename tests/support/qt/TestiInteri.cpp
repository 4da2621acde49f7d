/*
 * Walks the visible controls of one window and returns a line for each text it finds cut, measured
 * with the window's own font metrics and style rectangles. testiTagliati builds a Controllo that
 * holds the window, the names in `coperti` and the list of findings; tagli checks the title, then
 * sends each control to the check for its kind. Each check first calls inVista, which reports a
 * control clipped by the window or a holder, or whose text lies under a later sibling, and
 * measures the text only when that passes. Grid cells too wide for their column pass when a
 * tooltip event shows their whole text.
 */
#include "support/qt/TestiInteri.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/ui/WindowUtils.h"

namespace testsupport {

namespace {

// Where a text of a control is cut, and how.
std::string dove(const QWidget& w, const QString& testo, const char* come) {
  // Joins class name, object name, quoted text and reason, giving for example: QLabel totale
  // "Importo": cut in its label.
  return w.metaObject()->className() + std::string(" ") + w.objectName().toStdString() + " \"" +
         testo.toStdString() + "\": " + come;
}

// The text laid out at `width` breaks its lines at blanks only (never
// inside "-->", say), besides its own line ends.
bool righeSpezzateAgliSpazi(const QString& testo, const QFont& font, int width) {
  // Each line end typed in the text is a break of its own, so every paragraph is laid out alone; a
  // text without '\n' splits into one part and goes on to the layout below.
  const QStringList paragrafi = testo.split(QLatin1Char('\n'));
  if (paragrafi.size() > 1) {
    return std::all_of(paragrafi.begin(), paragrafi.end(),
                       [&](const QString& p) { return righeSpezzateAgliSpazi(p, font, width); });
  }
  QTextLayout layout(testo, font);
  QTextOption opzione;
  opzione.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opzione);
  layout.beginLayout();
  std::vector<int> fini;
  // Lines are made until the text runs out, each set to `width`; fini keeps the index just past
  // each line's last character.
  for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
    riga.setLineWidth(width);
    fini.push_back(riga.textStart() + riga.textLength());
  }
  layout.endLayout();
  // Every break but the last line's end needs a blank on one side: "a-->b" broken as "a-" and
  // "->b" has '-' on both sides and fails.
  for (std::size_t k = 0; k + 1 < fini.size(); ++k) {
    if (!testo.at(fini[k] - 1).isSpace() && !testo.at(fini[k]).isSpace()) return false;
  }
  return true;
}

// The text drawn in `area` with `flags` lies inside it, its lines broken at blanks.
bool entra(const QFontMetrics& fm, const QFont& font, const QRect& area, int flags, const QString& testo) {
  // boundingRect gives the rectangle the text needs when drawn in `area` with `flags`; any
  // overflow past the area counts as cut, and only wrapped text has its breaks checked.
  if (!area.contains(fm.boundingRect(area, flags, testo))) return false;
  return !(flags & Qt::TextWordWrap) || righeSpezzateAgliSpazi(testo, font, area.width());
}

class Controllo {
 public:
  // coperti_ is kept by reference, so the list must outlive the object; testiTagliati uses one
  // object within a single call.
  Controllo(QWidget& finestra, const QStringList& coperti) : finestra_(finestra), coperti_(coperti) {}

  std::vector<std::string> tagli() {
    // A maximized window's title is not checked; otherwise the window must be at least as wide as
    // ui::larghezzaTitolo gives for its title.
    if (!finestra_.isMaximized() && finestra_.width() < ui::larghezzaTitolo(finestra_.windowTitle())) {
      tagli_.push_back("the title \"" + finestra_.windowTitle().toStdString() + "\" on the window's bar");
    }
    // findChildren reaches every descendant; hidden controls and those under another top-level
    // window are skipped. The kind checks are not exclusive, so a control goes to each one whose
    // class it matches.
    for (QWidget* w : finestra_.findChildren<QWidget*>()) {
      if (!w->isVisible() || w->window() != &finestra_) continue;
      if (auto* l = qobject_cast<QLabel*>(w)) etichetta(*l);
      if (auto* b = qobject_cast<QAbstractButton*>(w)) pulsante(*b);
      if (auto* g = qobject_cast<QGroupBox*>(w)) riquadro(*g);
      // An editable box's text sits in the QLineEdit it holds, which this loop also reaches and
      // casella checks.
      if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && !c->isEditable()) casellaScelta(*c);
      if (auto* e = qobject_cast<QLineEdit*>(w)) casella(*e);
      if (auto* t = qobject_cast<QTabBar*>(w)) schede(*t);
      if (auto* v = qobject_cast<QTableView*>(w)) griglia(*v);
      if (auto* v = qobject_cast<QListWidget*>(w)) lista(*v);
    }
    return tagli_;
  }

 private:
  // The control lies inside every control that holds it, and inside the
  // window; its text (`scritta`, in its own pixels: the whole control when
  // empty) lies under no control laid over it.
  bool inVista(const QWidget& w, const QString& testo, QRect scritta = {}) {
    // posto is the control's rectangle in window pixels; cutting it by the window and every holder
    // shrinks it wherever something clips it. Example: a 100-pixel button at x 250 in a 300-pixel
    // window leaves 50 pixels, so it is reported not whole.
    const QRect posto(w.mapTo(&finestra_, QPoint(0, 0)), w.size());
    QRect visto = posto & finestra_.rect();
    for (const QWidget* p = w.parentWidget(); p != &finestra_; p = p->parentWidget()) {
      visto &= QRect(p->mapTo(&finestra_, QPoint(0, 0)), p->size());
    }
    if (visto != posto) {
      tagli_.push_back(dove(w, testo, "not whole in the window"));
      return false;
    }
    // Controls named in coperti must still lie whole in the window, but skip the cover check.
    if (coperti_.contains(w.objectName())) return true;
    if (scritta.isEmpty()) scritta = w.rect();
    const QRect inFinestra(w.mapTo(&finestra_, scritta.topLeft()), scritta.size());
    // Climbs from the control to each holder below the window, checking at every level the
    // siblings after it, which are drawn later and so over it.
    for (const QWidget* c = &w; c != &finestra_ && c->parentWidget() != nullptr; c = c->parentWidget()) {
      if (const QWidget* sopra = coperta(*c, inFinestra)) {
        tagli_.push_back(dove(w, testo, "covered by ") + sopra->metaObject()->className() + " " +
                         sopra->objectName().toStdString());
        return false;
      }
    }
    return true;
  }
  // A control that paints over what lies below it: not a bare holder of
  // other controls, which shows what lies below but for its children.
  static bool trasparente(const QWidget& w) {
    // True marks a control that lets what lies below show through: one that fills its background
    // never does; plain QWidget, QFrame and QGroupBox match by exact class, so their subclasses
    // count as painting; an empty label with no picture also shows through.
    if (w.autoFillBackground()) return false;
    const QMetaObject* m = w.metaObject();
    if (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || m == &QGroupBox::staticMetaObject) {
      return true;
    }
    const auto* l = qobject_cast<const QLabel*>(&w);
    return l != nullptr && l->text().isEmpty() && l->pixmap().isNull();
  }
  // The first control laid over `area` (in the window's pixels) among those
  // stacked above `c` in its parent, looking into the bare holders.
  const QWidget* coperta(const QWidget& c, const QRect& area) const {
    // children() lists siblings in stacking order, so the search starts just past `c`;
    // non-widgets, separate windows and hidden controls cannot cover it.
    const QObjectList& fratelli = c.parentWidget()->children();
    for (qsizetype i = fratelli.indexOf(&c) + 1; i < fratelli.size(); ++i) {
      const auto* f = qobject_cast<const QWidget*>(fratelli[i]);
      if (f == nullptr || f->isWindow() || !f->isVisible()) continue;
      if (const QWidget* sopra = sovrapposto(*f, area)) return sopra;
    }
    return nullptr;
  }
  const QWidget* sovrapposto(const QWidget& f, const QRect& area) const {
    // A sibling away from the area covers nothing; an opaque one is the cover itself; a
    // see-through holder is searched through its children, so the button inside a plain frame is
    // the one reported.
    const QRect suo(f.mapTo(&finestra_, QPoint(0, 0)), f.size());
    if (!suo.intersects(area)) return nullptr;
    if (!trasparente(f)) return &f;
    for (const QObject* o : f.children()) {
      const auto* figlio = qobject_cast<const QWidget*>(o);
      if (figlio == nullptr || figlio->isWindow() || !figlio->isVisible()) continue;
      if (const QWidget* sopra = sovrapposto(*figlio, area)) return sopra;
    }
    return nullptr;
  }
  void taglio(const QWidget& w, const QString& testo, const char* come) { tagli_.push_back(dove(w, testo, come)); }

  void etichetta(const QLabel& l) {
    const QString testo = l.text();
    // Labels showing a picture or rich text are skipped, since their drawing is not plain text
    // layout; an empty label has nothing to cut.
    if (testo.isEmpty() || !l.pixmap().isNull() || Qt::mightBeRichText(testo)) return;
    const int m = l.margin();
    // The area is the contents rectangle less the label's margin on every side.
    const QRect area = l.contentsRect().adjusted(m, m, -m, -m);
    // The flags repeat how the label draws: its alignment, wrapping when set, and '&' read as a
    // mnemonic and not measured as a character.
    const int flags = int(l.alignment()) | (l.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
    // Only the part of the label the text occupies, clipped to the label, is tested for cover, so
    // a control over its empty end is not reported.
    if (!inVista(l, testo, l.fontMetrics().boundingRect(area, flags, testo) & l.rect())) return;
    if (!entra(l.fontMetrics(), l.font(), area, flags, testo)) taglio(l, testo, "cut in its label");
  }

  void pulsante(const QAbstractButton& b) {
    const QString testo = b.text();
    // Buttons with an icon are skipped, since the icon shares the space the text is measured in.
    if (testo.isEmpty() || !b.icon().isNull()) return;
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.text = testo;
    QStyle::SubElement contenuto = QStyle::SE_PushButtonContents;
    int allineamento = Qt::AlignCenter;
    // Check boxes and radio buttons take their text area from their own sub-element and draw it
    // left-aligned beside the indicator; push buttons centre it.
    if (qobject_cast<const QCheckBox*>(&b) != nullptr) contenuto = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(&b) != nullptr) contenuto = QStyle::SE_RadioButtonContents;
    if (contenuto != QStyle::SE_PushButtonContents) allineamento = Qt::AlignLeft | Qt::AlignVCenter;
    const QRect area = b.style()->subElementRect(contenuto, &opt, &b);
    const int flags = allineamento | Qt::TextShowMnemonic;
    // The text is measured across the style's content width but over the button's whole height,
    // and clipped to the button for the cover check.
    const QRect scritta =
        b.fontMetrics().boundingRect(QRect(area.x(), 0, area.width(), b.height()), flags, testo) & b.rect();
    if (!inVista(b, testo, scritta)) return;
    if (!entra(b.fontMetrics(), b.font(), QRect(area.x(), 0, area.width(), b.height()), flags, testo)) {
      taglio(b, testo, "cut in its button");
    }
  }

  void riquadro(const QGroupBox& g) {
    // The title is measured only for a box in view; the style's label rectangle must lie inside
    // the box.
    if (g.title().isEmpty() || !inVista(g, g.title())) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(&g);
    opt.text = g.title();
    opt.textAlignment = g.alignment();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.lineWidth = 1;
    const QRect titolo = g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
    if (!g.rect().contains(titolo)) taglio(g, g.title(), "its title cut by the box");
  }

  void casellaScelta(const QComboBox& c) {
    const QString testo = c.currentText();
    if (testo.isEmpty() || !inVista(c, testo)) return;
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.currentText = testo;
    const QRect area = c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
    // Only width counts: the current text's advance against the style's edit field.
    if (c.fontMetrics().horizontalAdvance(testo) > area.width()) taglio(c, testo, "cut in its box");
  }

  void casella(const QLineEdit& e) {
    const QString testo = e.text();
    if (testo.isEmpty() || e.echoMode() != QLineEdit::Normal || !inVista(e, testo)) return;
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    // Giving the frame width lets the style take the frame off the contents rectangle.
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    const QMargins m = e.textMargins();
    // The box keeps 2 pixels either side of its text.
    const int area = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).width() - m.left() -
                     m.right() - 4;
    if (e.fontMetrics().horizontalAdvance(testo) > area) taglio(e, testo, "cut in its box");
  }

  void schede(const QTabBar& t) {
    for (int i = 0; i < t.count(); ++i) {
      if (!t.isTabVisible(i)) continue;
      // A tab needs its text's advance plus the style's horizontal tab spacing; a narrower tab
      // rectangle is reported.
      const int serve = t.fontMetrics().horizontalAdvance(t.tabText(i)) +
                        t.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &t);
      if (t.tabRect(i).width() < serve) taglio(t, t.tabText(i), "cut in its tab");
    }
  }

  // The headings, then the cells that show: a cell's text wider than the part
  // of its column in sight gives the whole text in its tooltip.
  void griglia(QTableView& v) {
    const QHeaderView& h = *v.horizontalHeader();
    const int margine = h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
    QAbstractItemModel& modello = *v.model();
    for (int c = 0; c < modello.columnCount(); ++c) {
      // Hidden and zero-width columns have no heading to cut; a hidden header is skipped too.
      if (v.isColumnHidden(c) || v.columnWidth(c) == 0) continue;
      const QString testo = modello.headerData(c, Qt::Horizontal).toString();
      if (testo.isEmpty() || !h.isVisible()) continue;
      const QVariant allineamento = modello.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
      // The heading's alignment comes from the model when it gives one, else the header's default.
      const int flags =
          (allineamento.isValid() ? allineamento.toInt() : int(h.defaultAlignment())) | Qt::TextShowMnemonic;
      // The area is the section's width less the header margin on both sides, at the header's full
      // height.
      const QRect area(margine, 0, h.sectionSize(c) - 2 * margine, h.height());
      if (!entra(h.fontMetrics(), h.font(), area, flags, testo)) taglio(v, testo, "its heading cut");
      // A heading begun in sight and cut by the grid's edge.
      const int inizio = h.sectionViewportPosition(c);
      const QRect scritta = h.fontMetrics().boundingRect(area.translated(inizio, 0), flags, testo);
      if (inizio >= 0 && inizio < h.width() && scritta.right() >= h.width()) {
        taglio(v, testo, "its heading cut by the grid's edge");
      }
    }
    const QRect vista = v.viewport()->rect();
    // Twice the focus frame margin plus one, once for each side of the cell text.
    const int margineCella = 2 * (v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1);
    for (int r = 0; r < modello.rowCount(); ++r) {
      for (int c = 0; c < modello.columnCount(); ++c) {
        const QModelIndex i = modello.index(r, c);
        const QRect cella = v.visualRect(i);
        // The rows in sight, the columns that show in part at least.
        const bool inVista = vista.contains(QRect(vista.left(), cella.top(), 1, cella.height()));
        if (v.isColumnHidden(c) || cella.isEmpty() || !inVista || !cella.intersects(vista)) continue;
        const QString testo = i.data().toString();
        // Laid out with fractional advances: a text a fraction of a pixel too wide is elided.
        const int largo = int(std::ceil(QFontMetricsF(v.font()).horizontalAdvance(testo)));
        // Example: an advance of 80.3 rounds to 81, plus a margin of 6 needs 87 pixels; a visible
        // part 86 wide sends the cell to the tooltip check.
        if (largo + margineCella <= (cella & vista).width()) continue;
        // Any tip still up from an earlier cell is hidden and waited out, so it is not taken for
        // this cell's; the wait failing records a test failure.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint centro = (cella & vista).center();
        // The help event is sent straight to the viewport at the middle of the cell's visible
        // part, and the tip then shown must be exactly the whole text.
        QHelpEvent domanda(QEvent::ToolTip, centro, v.viewport()->mapToGlobal(centro));
        QApplication::sendEvent(v.viewport(), &domanda);
        if (!QToolTip::isVisible() || QToolTip::text() != testo) taglio(v, testo, "cut in its cell, with no tooltip");
      }
    }
  }

  void lista(const QListWidget& l) {
    // The same margin as a grid cell's, for both sides of a row's text.
    const int margine = 2 * (l.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &l) + 1);
    for (int r = 0; r < l.count(); ++r) {
      const QRect riga = l.visualItemRect(l.item(r));
      // Rows not wholly in sight are skipped; the text is compared with the whole viewport width,
      // not the item rectangle.
      if (!l.viewport()->rect().contains(QRect(0, riga.top(), 1, riga.height()))) continue;
      if (l.fontMetrics().horizontalAdvance(l.item(r)->text()) + margine > l.viewport()->width()) {
        taglio(l, l.item(r)->text(), "cut in its list");
      }
    }
  }

  QWidget& finestra_;
  const QStringList& coperti_;
  std::vector<std::string> tagli_;
};

}  // namespace

// A fresh Controllo for each call, so findings start empty and `coperti` is only read while the
// call runs.
std::vector<std::string> testiTagliati(QWidget& finestra, const QStringList& coperti) {
  return Controllo(finestra, coperti).tagli();
}

}  // namespace testsupport
