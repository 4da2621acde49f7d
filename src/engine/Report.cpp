/*
 * Writes the report to a stream line by line and remembers whether the current line holds text, so
 * that chiudiRiga ends only an open line; DataOraLocale gives the local date and time.
 */
#include "engine/Report.h"

#include <ctime>
#include <utility>

namespace engine {

DataOra DataOraLocale() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DataOra{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min};
}

Report::Report(std::ostream& out, Orologio orologio) : out_(out), orologio_(std::move(orologio)) {}

void Report::scrivi(std::string_view testo) {
  out_ << testo;
  if (!testo.empty()) rigaAperta_ = true;
}

void Report::fineRiga() {
  out_ << '\n';
  rigaAperta_ = false;
}

void Report::riga(std::string_view testo) {
  out_ << testo;
  fineRiga();
}

void Report::righeVuote(int n) {
  for (int i = 0; i < n; ++i) fineRiga();
}

void Report::chiudiRiga() {
  if (rigaAperta_) fineRiga();
}

}  // namespace engine
