#include "relay/journaux/ThreadJournalAsync.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/SignalementEcritures.h"

namespace {

constexpr uint32_t kModeFichierJournal = 0660;
constexpr std::string_view kFinLigne = "\r\n";

// AChaine's UTF-8 at the end of ATexte: runs of ASCII characters as they are, the others through
// EnUtf8 (journal lines are mostly ASCII). A run ends before an ASCII character, never inside a
// surrogate pair.
void AjouterEnUtf8(std::string& ATexte, StringView AChaine) {
  const auto ascii = [](char16_t ACaractere) { return ACaractere < 0x80; };
  for (auto debut = AChaine.begin(); debut != AChaine.end();) {
    if (ascii(*debut)) {
      const auto fin = std::find_if_not(debut, AChaine.end(), ascii);
      const size_t position = ATexte.size();
      ATexte.resize(position + size_t(fin - debut));
      std::transform(debut, fin, ATexte.begin() + ptrdiff_t(position),
                     [](char16_t ACaractere) { return static_cast<char>(ACaractere); });
      debut = fin;
    } else {
      const auto fin = std::find_if(debut, AChaine.end(), ascii);
      ATexte += EnUtf8(StringView(debut, fin));
      debut = fin;
    }
  }
}

String CheminComplet(StringView ARepertoire, StringView ANom) {
  return CombinerChemin(ARepertoire, ANom, true);
}

String CheminFichierCourant(const TypeEtatJournal& AEtape, StringView APrefixe) {
  if (AEtape.Periodicite == pAucune)
    return CheminComplet(AEtape.Repertoire,
                         String(APrefixe) + AEtape.NomFichier + AEtape.Extension);
  // Without a folder, the dated name alone.
  return CheminComplet(
      AEtape.Repertoire,
      GetNomFichierALaDate(AEtape.Periodicite, Horloge().UTCMs(), u"", AEtape.Extension, APrefixe));
}

// The ANombre newest of AFichiers (oldest first) into AProteges.
void ProtegerPlusRecents(const TypeEtatJournal& AEtape,
                         const std::vector<TypeInfosFichier>& AFichiers, int32_t ANombre,
                         std::set<String>& AProteges) {
  const size_t garder = ANombre > 0 ? std::min(AFichiers.size(), size_t(ANombre)) : 0;
  for (size_t i = AFichiers.size() - garder; i < AFichiers.size(); ++i)
    AProteges.insert(CheminComplet(AEtape.Repertoire, AFichiers[i].Nom));
}

// Whether the file ends inside a line: a write cut short that could not be undone.
bool FinitEnMilieuDeLigne(const String& AFichier) {
  uint32_t erreur = 0;
  const std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(AFichier, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur);
  if (!fichier) return false;
  const uint64_t taille = fichier->Taille();
  if (taille == 0) return false;
  char dernier = '\n';
  fichier->SetPosition(taille - 1);
  fichier->Lire(&dernier, 1);
  return dernier != '\n';
}

bool CommencePar(StringView ATexte, StringView APrefixe) {
  return ATexte.substr(0, APrefixe.size()) == APrefixe;
}

}  // namespace

std::vector<TypeInfosFichier> TPurgateurTailleTotale::DonnerFichiersAPurger(
    StringView, const std::vector<TypeInfosFichier>& AFichiers) {
  std::vector<TypeInfosFichier> candidats;
  if (FTailleMaxKo < 0) return candidats;
  // 64 bits: a limit of 2 GiB or more stays a limit.
  const int64_t limite = int64_t(FTailleMaxKo) * 1024;
  int64_t total = 0;
  for (auto fichier = AFichiers.rbegin(); fichier != AFichiers.rend(); ++fichier) {
    total += fichier->Taille;
    if (total > limite) candidats.push_back(*fichier);
  }
  return candidats;
}

IPtr<IPurgateur> TPurgateurTailleTotale::Cloner() {
  return CreerReference<IPurgateur, TPurgateurTailleTotale>(FTailleMaxKo);
}

std::vector<String> ListerFichiersAPurger(const TypeEtatJournal& AEtape) {
  std::vector<String> selection;
  if (AEtape.Repertoire.empty()) return selection;
  const std::vector<TypeInfosFichier> fichiers =
      ListerFichiersTries(AEtape.Repertoire, u"*" + AEtape.Extension, true);
  if (fichiers.empty()) return selection;
  std::vector<String> candidats;
  for (const IPtr<IPurgateur>& purgateur : AEtape.Purgateurs)
    for (const TypeInfosFichier& fichier :
         purgateur->DonnerFichiersAPurger(AEtape.Repertoire, fichiers))
      candidats.push_back(CheminComplet(AEtape.Repertoire, fichier.Nom));
  if (candidats.empty()) return selection;

  std::set<String> proteges;
  for (StringView prefixe : {StringView(), kPrefixeTolmar, kPrefixeSiem})
    proteges.insert(CheminFichierCourant(AEtape, prefixe));
  for (StringView prefixe : {kPrefixeTolmar, kPrefixeSiem})
    ProtegerPlusRecents(
        AEtape,
        ListerFichiersTries(AEtape.Repertoire, String(prefixe) + u"*" + AEtape.Extension, true),
        AEtape.NombreFichiersPrecedentsMin, proteges);
  std::vector<TypeInfosFichier> principaux;
  for (const TypeInfosFichier& fichier : fichiers)
    if (!CommencePar(fichier.Nom, kPrefixeTolmar) && !CommencePar(fichier.Nom, kPrefixeSiem))
      principaux.push_back(fichier);
  ProtegerPlusRecents(AEtape, principaux, AEtape.NombreFichiersPrecedentsMin, proteges);

  for (String& candidat : candidats)
    if (!proteges.contains(candidat)) selection.push_back(std::move(candidat));
  return selection;
}

TThreadJournalAsync::TThreadJournalAsync() : TKzThread(nullptr, false) {}

void TThreadJournalAsync::AjouterTrace(StringView AChaine, const String& AFichier,
                                       bool AActiverTraceNouveauFichier) {
  std::string ligne;
  // Room for a few characters beyond ASCII, which take more bytes.
  ligne.reserve(AChaine.size() + kFinLigne.size() + 16);
  AjouterEnUtf8(ligne, AChaine);
  ligne += kFinLigne;
  const size_t octets = ligne.size();
  bool reveiller;
  {
    std::lock_guard verrou(FSectCritique);
    // A line joining a batch changes nothing to the writer's deadline: only the first one, and
    // the one that passes the memory bound, wake it.
    reveiller = FOctetsEnAttente == 0;
    auto [traces, nouveau] = FChainesParFichier.try_emplace(AFichier);
    if (nouveau) traces->second.ActiverTraceNouveauFichier = AActiverTraceNouveauFichier;
    std::vector<std::string>& blocs = traces->second.Blocs;
    if (blocs.empty() || blocs.back().size() + octets > kTailleBloc) blocs.emplace_back();
    std::string& bloc = blocs.back();
    // Doubling, but never past a block: a full block wastes at most a line's room.
    if (bloc.size() + octets > bloc.capacity())
      bloc.reserve(std::max(bloc.size() + octets, std::min(2 * bloc.capacity(), kTailleBloc)));
    bloc += ligne;
    reveiller |= FOctetsEnAttente <= kOctetsPassageImmediat &&
                 FOctetsEnAttente + octets > kOctetsPassageImmediat;
    FOctetsEnAttente += octets;
  }
  if (reveiller) FEvenement.Signaler();
}

void TThreadJournalAsync::AjouterEtapePurge(TypeEtatJournal AEtape) {
  {
    std::lock_guard verrou(FSectCritique);
    FEtatJournal = std::move(AEtape);
  }
  FEvenement.Signaler();
}

void TThreadJournalAsync::SetTracePremiereLigne(StringView ATrace) {
  std::string ligne = EnUtf8(ATrace);
  std::lock_guard verrou(FSectCritique);
  FChaineNouveauFichierLog = std::move(ligne);
}

void TThreadJournalAsync::AvantDestruction() {
  Terminer();
  FEvenement.Signaler();
  TKzThread::AvantDestruction();
}

void TThreadJournalAsync::Execute() {
  int64_t echeance = 0;
  for (;;) {
    if (GetTerminated()) {
      Passe();
      return;
    }
    size_t enAttente;
    {
      std::lock_guard verrou(FSectCritique);
      enAttente = FOctetsEnAttente;
    }
    if (enAttente > kOctetsPassageImmediat) {
      echeance = 0;
      Passe();
    } else if (echeance == 0) {
      // Lines kept from a failed pass need no signal: they are tried again a batch later.
      if (enAttente == 0) Horloge().AttendreEvenement(FEvenement, 0);
      echeance = Horloge().Tick() + kDelaiLotMs;
    } else if (const int64_t reste = echeance - Horloge().Tick(); reste <= 0) {
      echeance = 0;
      Passe();
    } else {
      Horloge().AttendreEvenement(FEvenement, reste);
    }
  }
}

void TThreadJournalAsync::Passe() {
  std::map<String, TypeWrapperTraces> lot;
  TypeEtatJournal etape;
  std::string premiereLigne;
  {
    std::lock_guard verrou(FSectCritique);
    lot.swap(FChainesParFichier);
    etape = std::exchange(FEtatJournal, TypeEtatJournal{});
    premiereLigne = FChaineNouveauFichierLog;
    FOctetsEnAttente = 0;
  }
  try {
    for (const String& chemin : ListerFichiersAPurger(etape)) DetruireFichier(chemin);
  } catch (const std::exception&) {
    // Files left are looked at again by the next purge step.
  }
  for (auto& [fichier, traces] : lot) {
    if (fichier.empty()) continue;
    uint32_t erreur = CodesErreur::MemoireInsuffisante;
    try {
      erreur = EcrireFichier(fichier, traces, premiereLigne);
    } catch (const std::exception&) {
      // Told as the memory it lacked.
    }
    SignalerEcriture(fichier, erreur);
    if (erreur != 0) Reprendre(fichier, std::move(traces));
  }
}

uint32_t TThreadJournalAsync::EcrireFichier(const String& AFichier,
                                            const TypeWrapperTraces& ATraces,
                                            const std::string& APremiereLigne) {
  if (!FichierExiste(AFichier)) {
    const size_t barre = AFichier.rfind(u'/');
    if (barre != String::npos) CreerDossiersPartages(AFichier.substr(0, barre));
  }
  uint32_t erreur = 0;
  // Readers may look on; a second writer is refused, and the lines wait for the next pass.
  const std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(AFichier, TypeOuvertureFichier::Ajout, TypePartageFichier::RefuserEcriture,
                       erreur, kModeFichierJournal);
  if (!fichier) return erreur;
  size_t taille = 0;
  for (const std::string& bloc : ATraces.Blocs) taille += bloc.size();
  std::string octets;
  octets.reserve(APremiereLigne.size() + 2 * kFinLigne.size() + taille);
  // Empty: new, or left so by a failed first write.
  if (fichier->Taille() == 0) {
    if (ATraces.ActiverTraceNouveauFichier) octets.append(APremiereLigne).append(kFinLigne);
  } else if (FinitEnMilieuDeLigne(AFichier)) {
    octets.append(kFinLigne);
  }
  for (const std::string& bloc : ATraces.Blocs) octets += bloc;
  return AjouterEnEntier(fichier->Descripteur(),
                         std::span(reinterpret_cast<const uint8_t*>(octets.data()), octets.size()));
}

void TThreadJournalAsync::Reprendre(const String& AFichier, TypeWrapperTraces ATraces) {
  size_t octets = 0;
  for (const std::string& bloc : ATraces.Blocs) octets += bloc.size();
  std::lock_guard verrou(FSectCritique);
  // Beyond half the bound they are lost, their failure told: a full disk costs bounded memory.
  if (FOctetsEnAttente + octets > kOctetsPassageImmediat / 2) return;
  auto [traces, nouveau] = FChainesParFichier.try_emplace(AFichier);
  if (nouveau) traces->second.ActiverTraceNouveauFichier = ATraces.ActiverTraceNouveauFichier;
  std::vector<std::string>& blocs = traces->second.Blocs;
  blocs.insert(blocs.begin(), std::make_move_iterator(ATraces.Blocs.begin()),
               std::make_move_iterator(ATraces.Blocs.end()));
  FOctetsEnAttente += octets;
}
