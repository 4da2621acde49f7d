#include "support/db/JobBuilder.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "db/RecordSet.h"

namespace testsupport {

namespace {

constexpr double kStoreyHeight = 3.0;
constexpr double kFirstLine = 1.0;
constexpr double kSpacing = 4.0;
constexpr std::int64_t kSection = 1;
constexpr double kSectionSide = 0.30;

struct Span {
  std::int64_t frame;
  std::int64_t storey;
  std::int64_t pil1;
  std::int64_t pil2;
};

// Appends one row with the given fields, in the order given.
std::int64_t addRow(db::RecordSet& rs, std::vector<std::pair<const char*, db::Value>> fields) {
  rs.addNew();
  for (auto& [field, value] : fields) {
    db::Status status = rs.setValue(field, std::move(value));
    if (!status.isOk()) throw std::runtime_error(std::string(field) + ": " + status.message);
  }
  db::Result<std::int64_t> written = rs.update();
  if (!written.isOk()) throw std::runtime_error(rs.tableDef().name + ": " + written.status.message);
  return written.value;
}

std::string spanName(const Span& s) { return std::to_string(s.pil1) + "-" + std::to_string(s.pil2); }

}  // namespace

std::int64_t JobBuilder::build() {
  db::Transaction transaction = db_.begin();
  auto number = [&](int rowFromBottom, int column) { return std::int64_t(rowFromBottom * nX_ + column + 1); };

  db::RecordSet archive(db_, db::RecordSource::whole("Cantiere"));
  const std::int64_t job = addRow(archive, {{"Nome", name_}});

  db::RecordSet piani(db_, db::RecordSource::whole("Piano"));
  for (int s = 1; s <= storeys_; ++s) {
    addRow(piani, {{"NumCantiere", job}, {"NumPiano", std::int64_t(s)}, {"Alt", kStoreyHeight}});
  }

  db::RecordSet pilastri(db_, db::RecordSource::whole("Pilastro"));
  for (int s = 1; s <= storeys_; ++s) {
    for (int b = 0; b < nY_; ++b) {
      for (int c = 0; c < nX_; ++c) {
        addRow(pilastri, {{"NumCantiere", job},
                          {"Piano", std::int64_t(s)},
                          {"InterPiano", kStoreyHeight},
                          {"NumPilastro", number(b, c)},
                          {"BarX", kFirstLine + c * kSpacing},
                          {"BarY", kFirstLine + b * kSpacing},
                          {"Sezione", kSection},
                          {"Base", kSectionSide},
                          {"Alt", kSectionSide},
                          {"Presente", "SI"},
                          {"PesoSpec", 2500.0}});
      }
    }
  }

  // X frame k is the k-th grid row from the bottom, spans left to right;
  // Y frame k the k-th grid column from the left, spans upwards.
  std::vector<Span> spansX, spansY;
  for (int k = 1; k <= nY_; ++k) {
    for (int s = 1; s <= storeys_; ++s) {
      for (int c = 0; c + 1 < nX_; ++c) spansX.push_back({k, s, number(k - 1, c), number(k - 1, c + 1)});
    }
  }
  for (int k = 1; k <= nX_; ++k) {
    for (int s = 1; s <= storeys_; ++s) {
      for (int b = 0; b + 1 < nY_; ++b) spansY.push_back({k, s, number(b, k - 1), number(b + 1, k - 1)});
    }
  }

  db::RecordSet travi(db_, db::RecordSource::whole("Trave"));
  for (auto [spans, dir] : {std::pair{&spansX, "X-X"}, std::pair{&spansY, "Y-Y"}}) {
    for (const Span& span : *spans) {
      addRow(travi, {{"NumCantiere", job},
                     {"Dir", dir},
                     {"TelaioN", span.frame},
                     {"Piano", span.storey},
                     {"Trave", spanName(span)},
                     {"NumPil1", span.pil1},
                     {"NumPil2", span.pil2},
                     {"Sezione", kSection},
                     {"Base", kSectionSide},
                     {"Alt", kSectionSide},
                     {"Presente", "SI"}});
    }
  }

  db::RecordSet telai(db_, db::RecordSource::whole("Telaio"));
  for (int k = 1; k <= nY_; ++k) {
    addRow(telai, {{"NumCantiere", job}, {"NumTelaio", std::int64_t(k)}, {"Direzione", "X"},
                   {"NumCampate", std::to_string(nX_ - 1)}, {"Tipo", "R"}});
  }
  for (int k = 1; k <= nX_; ++k) {
    addRow(telai, {{"NumCantiere", job}, {"NumTelaio", std::int64_t(k)}, {"Direzione", "Y"},
                   {"NumCampate", std::to_string(nY_ - 1)}, {"Tipo", "R"}});
  }

  db::RecordSet campate(db_, db::RecordSource::whole("Campata_Telaio"));
  for (auto [spans, dir] : {std::pair{&spansX, "X"}, std::pair{&spansY, "Y"}}) {
    for (const Span& span : *spans) {
      addRow(campate, {{"NumCantiere", job},
                       {"NumTelaio", span.frame},
                       {"Direzione", dir},
                       {"NumPiano", span.storey},
                       {"Trave", spanName(span)},
                       {"Pil1", span.pil1},
                       {"Pil2", span.pil2}});
    }
  }

  transaction.commit();
  return job;
}

}  // namespace testsupport
