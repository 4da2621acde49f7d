#include "engine/shell/Report.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include "engine/shell/ErroreScrittura.h"

namespace engine {

DataOra DataOraLocale() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DataOra{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min};
}

Report::Report(std::ostream& out, Orologio orologio, std::filesystem::path file)
    : out_(out), orologio_(std::move(orologio)), file_(std::move(file)) {}

// The stream fails on the write call that meets the full disk or the size
// limit, so errno is still that call's reason.
void Report::scriviSulFile(std::string_view testo) {
  errno = 0;
  out_ << testo;
  if (!out_) scritturaFallita(file_, errno);
}

void Report::scrivi(std::string_view testo) {
  scriviSulFile(testo);
  if (!testo.empty()) rigaAperta_ = true;
}

void Report::fineRiga() {
  scriviSulFile("\n");
  rigaAperta_ = false;
}

void Report::riga(std::string_view testo) {
  scriviSulFile(testo);
  fineRiga();
}

void Report::righeVuote(int n) {
  for (int i = 0; i < n; ++i) fineRiga();
}

void Report::chiudiRiga() {
  if (rigaAperta_) fineRiga();
}

}  // namespace engine
