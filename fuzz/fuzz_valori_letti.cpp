// Fuzz target: the values another program may have stored in a job's rows,
// read as the windows read them (the records of job::rows, on the values as
// SQLite gives them: NULL, a whole number, a real, a text). Input: a row of
// values, each a kind byte (mod 4) and then 8 bytes of a number or a length
// byte and the text's bytes. Every table's record is read from it. Besides
// the sanitizers' findings, a record read with a value outside its range, or
// a checked number that is no number, aborts: such a value must be refused by
// name (rows::OutOfRange), never served.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/job/Ranges.h"
#include "app/job/Rows.h"

namespace {

constexpr std::size_t kCampi = 20;  // more than any table's list

std::vector<db::Value> riga(const std::uint8_t* data, std::size_t size) {
  std::vector<db::Value> valori;
  std::size_t i = 0;
  while (i < size && valori.size() < kCampi) {
    const int tipo = data[i++] % 4;
    if (tipo == 0) {
      valori.emplace_back(std::monostate{});
    } else if (tipo == 3) {
      std::size_t lunghezza = 0;
      if (i < size) {
        lunghezza = data[i++];
        lunghezza = std::min(lunghezza, size - i);  // the bytes left after the length's
      }
      valori.emplace_back(std::string(reinterpret_cast<const char*>(data + i), lunghezza));
      i += lunghezza;
    } else {
      std::uint64_t bit = 0;
      std::memcpy(&bit, data + i, std::min<std::size_t>(sizeof bit, size - i));
      i += std::min<std::size_t>(sizeof bit, size - i);
      if (tipo == 1) {
        valori.emplace_back(static_cast<std::int64_t>(bit));
      } else {
        double x = 0;
        std::memcpy(&x, &bit, sizeof x);
        valori.emplace_back(x);
      }
    }
  }
  valori.resize(kCampi);
  return valori;
}

void fallisci(const char* tabella, const char* campo) {
  std::fprintf(stderr, "fuzz_valori_letti: %s.%s letto fuori dal suo intervallo\n", tabella, campo);
  std::abort();
}

void entro(const job::Number& v, job::Range r, const char* tabella, const char* campo) {
  if (v && !r.holds(*v)) fallisci(tabella, campo);
}
void entro(const job::Whole& v, job::Range r, const char* tabella, const char* campo) {
  if (v && !r.holds(static_cast<double>(*v))) fallisci(tabella, campo);
}
void numero(const job::Number& v, const char* tabella, const char* campo) {
  if (v && !std::isfinite(*v)) fallisci(tabella, campo);
}

// Each table's record, or its refusal by name.
template <typename Lettura>
void leggi(Lettura lettura) {
  try {
    lettura();
  } catch (const job::rows::OutOfRange& rifiuto) {
    if (rifiuto.what.find("tabella ") != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const job::rows::Row r = riga(data, size);
  leggi([&] {
    if (const auto c = job::rows::cantiere(r)) entro(c->Scala, job::kScale, "Cantiere", "Scala");
  });
  leggi([&] {
    if (const auto p = job::rows::piano(r)) {
      entro(p->NumPiano, job::kStoreyNumber, "Piano", "NumPiano");
      entro(p->Alt, job::kMetres, "Piano", "Alt");
      numero(p->WiPiano, "Piano", "WiPiano");
    }
  });
  leggi([&] {
    if (const auto p = job::rows::pilastro(r)) {
      entro(p->NumPilastro, job::kMemberNumber, "Pilastro", "NumPilastro");
      entro(p->BarX, job::kMetres, "Pilastro", "BarX");
      entro(p->Base, job::kSide, "Pilastro", "Base");
      entro(p->Alt, job::kSide, "Pilastro", "Alt");
    }
  });
  leggi([&] {
    if (const auto t = job::rows::trave(r)) {
      entro(t->NumPil1, job::kMemberNumber, "Trave", "NumPil1");
      entro(t->Base, job::kSide, "Trave", "Base");
      numero(t->CaricoVert, "Trave", "CaricoVert");
    }
  });
  leggi([&] {
    if (const auto t = job::rows::telaio(r)) entro(t->NumTelaio, job::kMemberNumber, "Telaio", "NumTelaio");
  });
  leggi([&] {
    if (const auto c = job::rows::campata(r)) entro(c->NumPiano, job::kStoreyNumber, "Campata_Telaio", "NumPiano");
  });
  leggi([&] {
    if (const auto s = job::rows::sezione(r)) entro(s->Altezza, job::kSide, "Sezioni", "Altezza");
  });
  leggi([&] {
    if (const auto n = job::rows::storeyNumber(r); n && *n) entro(*n, job::kStoreyNumber, "Piano", "NumPiano");
  });
  return 0;
}
