#include "base/FileMotore.h"

namespace base {

void FileMotore::apriLettura(int numero, const std::filesystem::path& percorso) {
  chiudi(numero);
  auto s = std::make_unique<std::fstream>(percorso, std::ios::in | std::ios::binary);
  if (!s->is_open())
    throw ErroreFileMotore("impossibile aprire in lettura il file " + percorso.string());
  file_[numero] = Voce{percorso, std::move(s), true, nullptr};
}

void FileMotore::apriScrittura(int numero, const std::filesystem::path& percorso) {
  chiudi(numero);
  auto s = std::make_unique<std::fstream>(percorso,
                                          std::ios::out | std::ios::trunc | std::ios::binary);
  if (!s->is_open())
    throw ErroreFileMotore("impossibile aprire in scrittura il file " + percorso.string());
  file_[numero] = Voce{percorso, std::move(s), false, nullptr};
}

bool FileMotore::aperto(int numero) const { return file_.contains(numero); }

FileMotore::Voce& FileMotore::voce(int numero) {
  auto it = file_.find(numero);
  if (it == file_.end())
    throw ErroreFileMotore("file numero " + std::to_string(numero) + " non aperto");
  return it->second;
}

const FileMotore::Voce& FileMotore::voce(int numero) const {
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
  auto it = file_.find(numero);
  if (it == file_.end()) return;
  it->second.stream->close();
  file_.erase(it);
}

void FileMotore::chiudiTutti() {
  for (auto& [numero, v] : file_) v.stream->close();
  file_.clear();
}

}  // namespace base
