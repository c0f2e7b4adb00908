/*
 * Merges the thread's, process's and user's languages into one ordered list without repeats, and
 * converts language lists to names and to multi-string text and back. The thread list needs no
 * lock. The process list is guarded, and each thread reads it through its own copy, refreshed when
 * a version number shows a change.
 */
#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"

namespace {

thread_local TypeListeLangues LanguesThread;

std::mutex VerrouProcessus;
TypeListeLangues LanguesProcessus;  // guarded by VerrouProcessus
// Counts the changes of LanguesProcessus, so that each thread reads it again only when it changed:
// the languages are merged for every remote call.
std::atomic<uint64_t> VersionProcessus{1};

// This thread's copy of LanguesProcessus, at version CopieVersion (0: none yet).
thread_local TypeListeLangues CopieProcessus;
thread_local uint64_t CopieVersion = 0;

// The copy starts at version 0 and the shared counter at 1, so a thread's first call always
// copies. The reference is to this thread's copy, which a later call may overwrite.
const TypeListeLangues& LanguesProcessusCourantes() {
  if (CopieVersion != VersionProcessus.load(std::memory_order_acquire)) {
    std::lock_guard verrou(VerrouProcessus);
    CopieProcessus = LanguesProcessus;
    // Read under the lock, where DefinirLanguesPreferees changes both list and number, so the copy
    // and its version belong together.
    CopieVersion = VersionProcessus.load(std::memory_order_relaxed);
  }
  return CopieProcessus;
}

// 0x040C adds 0x040C then 0x000C; a following 0x080C adds only itself, since its neutral is
// already there.
void AjouterAvecNeutre(TypeListeLangues& AListe, TypeLangue ALangue) {
  for (const TypeLangue langue : {ALangue, LangueNeutre(ALangue)})
    if (std::find(AListe.begin(), AListe.end(), langue) == AListe.end()) AListe.push_back(langue);
}

void RetirerSansPartiePrimaire(TypeListeLangues& AListe) {
  std::erase_if(AListe, [](TypeLangue ALangue) { return LangueNeutre(ALangue) == 0; });
}

}  // namespace

TypeListeLangues GetLanguesPreferees() {
  TypeListeLangues resultat;
  resultat.reserve(16);
  GetLanguesPreferees(resultat);
  return resultat;
}

void GetLanguesPreferees(TypeListeLangues& AResultat) {
  const TParametresRegionaux& parametres = ParametresRegionaux();
  AResultat.clear();
  // The order of these loops is the priority: a language already added by an earlier source keeps
  // its earlier place.
  for (const TypeLangue langue : LanguesThread) AjouterAvecNeutre(AResultat, langue);
  for (const TypeLangue langue : LanguesProcessusCourantes()) AjouterAvecNeutre(AResultat, langue);
  for (const TypeLangue langue : parametres.LanguesUtilisateur)
    AjouterAvecNeutre(AResultat, langue);
  if (parametres.LangueUtilisateurParDefaut != 0)
    AjouterAvecNeutre(AResultat, parametres.LangueUtilisateurParDefaut);
  // Done once at the end, which also removes the 0 that AjouterAvecNeutre adds as the neutral of a
  // value such as 0x0400.
  RetirerSansPartiePrimaire(AResultat);
}

TypeListeLangues GetLanguesPrefereesThread() { return LanguesThread; }

void DefinirLanguesPrefereesThread(const TypeListeLangues& ALangues) { LanguesThread = ALangues; }

void EchangerLanguesPrefereesThread(TypeListeLangues& ALangues) { LanguesThread.swap(ALangues); }

void DefinirLanguesPreferees(const TypeListeLangues& ALangues) {
  std::lock_guard verrou(VerrouProcessus);
  LanguesProcessus = ALangues;
  VersionProcessus.fetch_add(1, std::memory_order_release);
}

std::vector<String> GetNomsLanguesPreferees() {
  std::vector<String> noms;
  // Only empty names at the end are trimmed; an empty one between two others stays.
  for (const TypeLangue langue : GetLanguesPreferees()) noms.push_back(LCIDEnNomLocale(langue));
  while (!noms.empty() && noms.back().empty()) noms.pop_back();
  return noms;
}

// {0x040C, 0x0009} becomes "040C", NUL, "0009", NUL, NUL: five characters per language and one to
// close.
String EncoderListeLangues(const TypeListeLangues& ALangues) {
  static constexpr char16_t kChiffres[] = u"0123456789ABCDEF";
  String texte;
  for (const TypeLangue langue : ALangues) {
    for (int decalage = 12; decalage >= 0; decalage -= 4)
      texte += kChiffres[(langue >> decalage) & 0xF];
    texte += u'\0';
  }
  if (ALangues.empty()) texte += u'\0';
  texte += u'\0';
  return texte;
}

TypeListeLangues DecoderListeLangues(StringView ATexte, int32_t ANombre) {
  TypeListeLangues langues;
  // Stops at ANombre or when four whole digits no longer fit: with 9 characters, k = 1 still fits
  // (5 + 4 = 9) and k = 2 does not. A zero or negative count gives an empty list.
  for (int32_t k = 0; k < ANombre && static_cast<size_t>(5 * k + 4) <= ATexte.size(); ++k) {
    TypeLangue langue = 0;
    for (size_t i = 0; i < 4; ++i) {
      uint8_t chiffre = 0;  // 0 for a character that is no digit
      ChiffreHexa(ATexte[5 * k + i], chiffre);
      langue = static_cast<TypeLangue>(langue << 4 | chiffre);
    }
    langues.push_back(langue);
  }
  RetirerSansPartiePrimaire(langues);
  return langues;
}
