#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>

namespace engine {

// A moment of the local clock, as the report header shows it.
struct DataOra {
  int giorno = 1;
  int mese = 1;
  int anno = 2000;
  int ore = 0;
  int minuti = 0;
};

// Where the report takes the date and time of its header: the system clock in
// a real run, a fixed moment in tests.
using Orologio = std::function<DataOra()>;

// The system's local date and time.
DataOra DataOraLocale();

// Writer of the run's report. A line is built by appending pieces (literal
// texts and Numformat fields, one directly after the other) and is ended
// explicitly; n blank lines are n line ends, so righeVuote(1) after scrivi()
// only ends the pending line. Lines end with LF; the text is UTF-8. A write
// that fails throws ErroreScrittura naming `file` with the system's reason.
class Report {
 public:
  explicit Report(std::ostream& out, Orologio orologio = DataOraLocale, std::filesystem::path file = {});

  // Appends `testo` to the current line.
  void scrivi(std::string_view testo);
  // Ends the current line.
  void fineRiga();
  // Appends `testo` and ends the line: a whole line.
  void riga(std::string_view testo);
  // Writes n line ends.
  void righeVuote(int n);
  // Ends the current line when pieces stand on it: a run stopped in the
  // middle of a row still gets its log on lines of its own.
  void chiudiRiga();

  DataOra adesso() const { return orologio_(); }

 private:
  void scriviSulFile(std::string_view testo);

  std::ostream& out_;
  Orologio orologio_;
  std::filesystem::path file_;
  bool rigaAperta_ = false;  // pieces written since the last line end
};

}  // namespace engine
