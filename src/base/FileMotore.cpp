/*
 * Keeps the run's numbered files in an ordered map from number to entry, each entry holding the
 * name, the owning stream, a read-or-write flag and a reader made on demand. Every open goes
 * through apri, which closes the number first, so opening a number again replaces its stream. The
 * accessors in, out and lettore look the entry up through voce, which throws ErroreFileMotore for
 * a number not open, and they refuse an entry opened the other way.
 */
#include "base/FileMotore.h"

#include <sstream>

#include "base/FlussoDescrittore.h"

namespace base {

void FileMotore::apri(int numero, Voce v) {
  // The old entry is destroyed, reader before stream, and its descriptor closed before the new
  // entry takes the number.
  chiudi(numero);
  file_[numero] = std::move(v);
}

void FileMotore::apriLettura(int numero, const std::filesystem::path& percorso) {
  FileAperto file = apriFileRegolare(percorso);
  if (!file.valido()) throw ErroreFileMotore("impossibile aprire in lettura il file " + percorso.string());
  apriLettura(numero, std::move(file.fd), percorso);
}

void FileMotore::apriLettura(int numero, Descrittore fd, const std::filesystem::path& percorso) {
  auto s = std::make_unique<FlussoDescrittore>(std::move(fd), std::ios::in, percorso);
  if (!s->aperto()) throw ErroreFileMotore("impossibile aprire in lettura il file " + percorso.string());
  // The reader field starts empty; lettore makes it on first use.
  apri(numero, Voce{percorso, std::move(s), true, nullptr});
}

void FileMotore::apriScrittura(int numero, Descrittore fd, const std::filesystem::path& percorso) {
  auto s = std::make_unique<FlussoDescrittore>(std::move(fd), std::ios::out);
  if (!s->aperto()) throw ErroreFileMotore("impossibile aprire in scrittura il file " + percorso.string());
  apri(numero, Voce{percorso, std::move(s), false, nullptr});
}

void FileMotore::apriTesto(int numero, std::string testo, const std::filesystem::path& percorso) {
  // No descriptor is held here: the text lives in memory, opened for input only, so out() refuses
  // it like any file read.
  apri(numero, Voce{percorso, std::make_unique<std::stringstream>(std::move(testo), std::ios::in | std::ios::binary),
                    true, nullptr});
}

bool FileMotore::aperto(int numero) const { return file_.contains(numero); }

FileMotore::Voce& FileMotore::voce(int numero) {
  auto it = file_.find(numero);
  if (it == file_.end())
    throw ErroreFileMotore("file numero " + std::to_string(numero) + " non aperto");
  return it->second;
}

const FileMotore::Voce& FileMotore::voce(int numero) const {
  // The non-const lookup never changes the map, so casting away const only reuses its search and
  // its throw.
  return const_cast<FileMotore*>(this)->voce(numero);
}

std::istream& FileMotore::in(int numero) {
  Voce& v = voce(numero);
  if (!v.lettura)
    throw ErroreFileMotore("file numero " + std::to_string(numero) + " aperto in scrittura");
  return *v.stream;
}

LettoreTesto& FileMotore::lettore(int numero) {
  Voce& v = voce(numero);
  if (!v.lettura)
    throw ErroreFileMotore("file numero " + std::to_string(numero) + " aperto in scrittura");
  // Made once over the entry's stream and kept; it reads ahead in blocks, so bytes taken through
  // in() afterwards would skip what it has already buffered.
  if (!v.lettore) v.lettore = std::make_unique<LettoreTesto>(*v.stream);
  return *v.lettore;
}

std::ostream& FileMotore::out(int numero) {
  Voce& v = voce(numero);
  if (v.lettura)
    throw ErroreFileMotore("file numero " + std::to_string(numero) + " aperto in lettura");
  return *v.stream;
}

const std::filesystem::path& FileMotore::percorso(int numero) const { return voce(numero).percorso; }

void FileMotore::chiudi(int numero) {
  // The stream closes its descriptor as it goes.
  file_.erase(numero);
}

// Clearing the map destroys every entry, and each stream closes its descriptor as it goes.
void FileMotore::chiudiTutti() { file_.clear(); }

}  // namespace base
