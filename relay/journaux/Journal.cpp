/*
 * Turns log events into lines of text on the calling thread and leaves the file work to a journal
 * thread. An entry gathers key/value pairs and, on Ecrire, passes itself to its journal, which
 * filters by level, derives the file from the current UTC instant, formats one line for the main
 * file and one for each enabled copy, then queues them. Purges travel through the same queue when
 * a line goes to a file that does not exist yet. Initialiser must run before anything is written,
 * since it makes the thread; it also registers the journal under its name in a dictionary private
 * to the calling thread.
 */
#include "relay/journaux/Journal.h"

#include <algorithm>
#include <map>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "relay/journaux/ThreadJournalAsync.h"

KZ_CHAINE_RESSOURCE(Journal, CleEnDouble, u"Impossible d'ajouter deux fois la même clé");
KZ_CHAINE_RESSOURCE(
    Journal, NomDejaExistant,
    u"Impossible d'ajouter le journal au dictionnaire.Nom du journal déjà existant");
KZ_CHAINE_RESSOURCE(Journal, MauvaisFormat, u"Mauvais format fichier journal");
KZ_CHAINE_RESSOURCE(Journal, MauvaisePeriodicite, u"GetNomFichierALaDate : mauvaise periodicité");

namespace {

// An ordered list of pairs with unique keys. It holds a reference to its journal, so the journal
// outlives its entries. Without a journal, no level filter applies and Ecrire just empties the
// list.
class TEntreeJournalObject final : public TImplemente<TObjetInterfacable, IJournalObject> {
 public:
  KZ_CLASSE(TEntreeJournalObject, TObjetInterfacable)
  TEntreeJournalObject(IPtr<IJournal> AJournal, TypeLogNiveau ANiveau, String AEvenement)
      : TImplemente(true),
        FJournal(std::move(AJournal)),
        FNiveau(ANiveau),
        FEvenement(std::move(AEvenement)) {}

  TypeGenreEntreeJournal GetGenre() override { return geObjet; }
  // Null outside 0 to count - 1. The pointer leads into FPaires, so it holds only until the next
  // Ajouter or Ecrire.
  const TEntreeJournalObjectPair* GetItem(int32_t APosition) override {
    if (APosition < 0 || size_t(APosition) >= FPaires.size()) return nullptr;
    return &FPaires[size_t(APosition)];
  }
  int32_t GetCount() override { return int32_t(FPaires.size()); }
  TJournalObjectEnumerator GetEnumerator() override {
    return TJournalObjectEnumerator(ReferenceVers<IJournalObject>(this));
  }
  void Ecrire() override {
    if (FJournal) {
      try {
        FJournal->Ecrire(FNiveau, this);
      } catch (const std::exception&) {
        // Journals never disturb their callers.
      }
    }
    // Emptied whether or not the write succeeded. The event and level remain, so the entry can be
    // filled again with the same keys without raising for a duplicate.
    FPaires.clear();
  }
  String GetEvenement() override { return FEvenement; }
  TypeLogNiveau GetNiveau() override { return FNiveau; }

  // The text is kept unparsed; the kind geJson is what tells it from a plain string, which is
  // stored as geChaine.
  IJournalObject& AjouterJson(StringView ACle, StringView AJson) override {
    return AjouterValeur(ACle, [&] { return Valeur(String(AJson), geJson); });
  }
  IJournalObject& Ajouter(StringView ACle, bool AValeur) override {
    return AjouterValeur(ACle, [&] { return Valeur(AValeur, geBooleen); });
  }
  IJournalObject& Ajouter(StringView ACle, int32_t AValeur) override {
    return AjouterValeur(ACle, [&] { return Valeur(AValeur, geEntier); });
  }
  IJournalObject& Ajouter(StringView ACle, double AValeur) override {
    return AjouterValeur(ACle, [&] { return Valeur(AValeur, geReel); });
  }
  IJournalObject& Ajouter(StringView ACle, StringView AValeur) override {
    return AjouterValeur(ACle, [&] { return Valeur(String(AValeur), geChaine); });
  }
  IJournalObject& Ajouter(StringView ACle, IPtr<IEntreeJournal> AValeur) override {
    return AjouterValeur(ACle, [&] { return std::move(AValeur); });
  }
  IJournalObject& Ajouter(StringView ACle, std::span<const bool> AValeurs) override {
    return AjouterTableau(ACle, AValeurs, geBooleen);
  }
  IJournalObject& Ajouter(StringView ACle, std::span<const int32_t> AValeurs) override {
    return AjouterTableau(ACle, AValeurs, geEntier);
  }
  IJournalObject& Ajouter(StringView ACle, std::span<const double> AValeurs) override {
    return AjouterTableau(ACle, AValeurs, geReel);
  }
  IJournalObject& Ajouter(StringView ACle, std::span<const String> AValeurs) override {
    return AjouterTableau(ACle, AValeurs, geChaine);
  }
  IJournalObject& Ajouter(StringView ACle,
                          std::span<const IPtr<IEntreeJournal>> AValeurs) override {
    // Copies the references, not the values: the caller's span may go away afterwards, but the
    // elements are still shared with it.
    return AjouterValeur(ACle, [&] {
      return IPtr<IEntreeJournal>(CreerReference<IEntreeJournal, TEntreeJournalArray>(
          std::vector<IPtr<IEntreeJournal>>(AValeurs.begin(), AValeurs.end())));
    });
  }
  using IJournalObject::Ajouter;

 private:
  template <class T>
  static IPtr<IEntreeJournal> Valeur(T AValeur, TypeGenreEntreeJournal AGenre) {
    return CreerReference<IEntreeJournal, TEntreeJournalValue<T>>(std::move(AValeur), AGenre);
  }

  template <class T>
  IJournalObject& AjouterTableau(StringView ACle, std::span<const T> AValeurs,
                                 TypeGenreEntreeJournal AGenre) {
    return AjouterValeur(ACle, [&] {
      std::vector<IPtr<IEntreeJournal>> valeurs;
      valeurs.reserve(AValeurs.size());
      // Each element gets a value object of its own, with the kind given for the whole array; an
      // empty span gives an empty array.
      for (const T& valeur : AValeurs) valeurs.push_back(Valeur(T(valeur), AGenre));
      return IPtr<IEntreeJournal>(
          CreerReference<IEntreeJournal, TEntreeJournalArray>(std::move(valeurs)));
    });
  }

  // Below the journal's level nothing is even made.
  template <class Fabrique>
  IJournalObject& AjouterValeur(StringView ACle, Fabrique&& AFabrique) {
    // Returns before the duplicate check, so a key added twice raises only when the entry's level
    // passes. The level is read anew at each call, and returning the entry keeps chained calls
    // working.
    if (FJournal && FNiveau < FJournal->GetNiveau()) return *this;
    // The check comes before the factory runs, so a refused key leaves the pairs as they were. The
    // scan is linear and keeps the order of insertion, which a map would lose.
    if (std::any_of(FPaires.begin(), FPaires.end(),
                    [&](const TEntreeJournalObjectPair& APaire) { return APaire.Key == ACle; }))
      throw Exception(ChargerChaine(Journal_RS_CleEnDouble));
    FPaires.push_back({String(ACle), AFabrique()});
    return *this;
  }

  IPtr<IJournal> FJournal;
  TypeLogNiveau FNiveau;
  std::vector<TEntreeJournalObjectPair> FPaires;
  String FEvenement;
};

// An entry tied to no journal. TJournal fills such entries for its own control lines and hands
// them straight to EcrireEntree with an explicit level, so the lnInformation given here filters
// nothing.
IPtr<IJournalObject> ObjetLibre(String AEvenement) {
  return CreerReference<IJournalObject, TEntreeJournalObject>(nullptr, lnInformation,
                                                              std::move(AEvenement));
}

// Set once this thread's dictionary is gone: a journal released later (a static of the main
// thread, freed after its thread-local objects) has nothing to leave.
thread_local bool tDictionnaireDetruit = false;

// The destructor's body runs before the map is destroyed, so the flag is already up when the map
// goes. The flag is a plain bool outside this struct because it must stay readable afterwards.
struct TDictionnaireJournauxThread {
  ~TDictionnaireJournauxThread() { tDictionnaireDetruit = true; }
  std::map<String, IJournal*> Journaux;  // not counted
};

// Each thread has its own map, made at its first call. Names are therefore unique per thread only,
// and a journal must be registered, looked up and removed on the same thread.
std::map<String, IJournal*>& DictionnaireJournaux() {
  thread_local TDictionnaireJournauxThread dictionnaire;
  return dictionnaire.Journaux;
}

bool EstCaractereInterditChemin(char16_t ACaractere) {
  return ACaractere < 0x20 || ACaractere == u'*' || ACaractere == u'?' || ACaractere == 0x7F;
}

// The text of UTCMsEnIso8601 ("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ"), written in place.
class THorodatage {
 public:
  // A four-digit year gives 24 characters, such as 2024-03-05T07:08:09.045Z, which fits the 32 of
  // FTexte.
  explicit THorodatage(const TSystemTime& AInstant) {
    Ajouter(AInstant.wYear, 4, u'-');
    Ajouter(AInstant.wMonth, 2, u'-');
    Ajouter(AInstant.wDay, 2, u'T');
    Ajouter(AInstant.wHour, 2, u':');
    Ajouter(AInstant.wMinute, 2, u':');
    Ajouter(AInstant.wSecond, 2, u'.');
    Ajouter(AInstant.wMilliseconds, 3, u'Z');
  }
  // A view into this object, which must outlive it.
  StringView Texte() const { return {FTexte, FLongueur}; }

 private:
  // AValeur in decimal, with zeros in front up to AChiffres digits, then ASuivant.
  void Ajouter(uint16_t AValeur, size_t AChiffres, char16_t ASuivant) {
    // Five digits hold the largest uint16_t, 65535. They come out lowest first and are copied back
    // in reverse: 45 on three digits is stored as 5, 4, 0 and written "045". The do loop gives
    // zero one digit before the padding.
    char16_t chiffres[5];
    size_t nombre = 0;
    do {
      chiffres[nombre++] = char16_t(u'0' + AValeur % 10);
      AValeur /= 10;
    } while (AValeur != 0);
    while (nombre < AChiffres) chiffres[nombre++] = u'0';
    while (nombre > 0) FTexte[FLongueur++] = chiffres[--nombre];
    FTexte[FLongueur++] = ASuivant;
  }

  char16_t FTexte[32];
  size_t FLongueur = 0;
};

bool MemeDate(const TSystemTime& A, const TSystemTime& B) {
  return A.wYear == B.wYear && A.wMonth == B.wMonth && A.wDay == B.wDay;
}

}  // namespace

bool TJournalObjectEnumerator::MoveNext() {
  // The count is read at each step, so pairs added during the walk are reached too. With two pairs
  // the last position is 1; for an empty object the limit is -1, so a walk standing at -1 ends at
  // once.
  if (FPosition >= FObjet->GetCount() - 1) return false;
  ++FPosition;
  return true;
}

const TEntreeJournalObjectPair* TJournalObjectEnumerator::GetCurrent() const {
  return FObjet->GetItem(FPosition);
}

IPtr<IJournalObject> CreerObjetJournal() { return ObjetLibre(String()); }

// These overloads only fill the entry; nothing is written until its Ecrire. They take the key
// "message", so adding that key again raises if the entry's level passes.
IPtr<IJournalObject> IJournal::NouvelleEntree(TypeLogNiveau ANiveau,
                                              const TypeEvenementJournal& AEvenement,
                                              StringView AMessage) {
  IPtr<IJournalObject> entree = NouvelleEntree(ANiveau, AEvenement);
  entree->Ajouter(u"message", AMessage);
  return entree;
}

IPtr<IJournalObject> IJournal::NouvelleEntree(TypeLogNiveau ANiveau,
                                              const TypeEvenementJournal& AEvenement,
                                              StringView ACle, StringView AValeur) {
  IPtr<IJournalObject> entree = NouvelleEntree(ANiveau, AEvenement);
  entree->Ajouter(ACle, AValeur);
  return entree;
}

IPtr<IJournalObject> IJournal::NouvelleEntree(TypeLogNiveau ANiveau,
                                              const TypeEvenementJournal& AEvenement,
                                              StringView AMessage, StringView ACle,
                                              StringView AValeur) {
  IPtr<IJournalObject> entree = NouvelleEntree(ANiveau, AEvenement, AMessage);
  entree->Ajouter(ACle, AValeur);
  return entree;
}

StringView NomNiveau(TypeLogNiveau ANiveau) {
  switch (ANiveau) {
    case lnDebug:
      return u"debug";
    case lnWarning:
      return u"warning";
    case lnError:
      return u"error";
    case lnCritical:
      return u"critical";
    // Covers lnInformation and also a value outside the enumeration.
    default:
      return u"information";
  }
}

// With the prefix "A_" and the extension ".log", an instant on 5 March 2024 gives
// "A_2024-03-05.log" for a daily journal and "A_2024-03.log" for a monthly one. The day is the UTC
// one.
String GetNomFichierALaDate(TypePeriodicite APeriodicite, int64_t AUTCMs, StringView ARepertoire,
                            StringView AExtension, StringView APrefixe) {
  size_t longueurDate;
  if (APeriodicite == pQuotidien)
    longueurDate = 10;  // yyyy-mm-dd
  else if (APeriodicite == pMensuel)
    longueurDate = 7;  // yyyy-mm
  else
    throw Exception(ChargerChaine(Journal_RS_MauvaisePeriodicite));
  return CombinerChemin(
      ARepertoire,
      String(APrefixe) + UTCMsEnIso8601(AUTCMs).substr(0, longueurDate) + String(AExtension),
      false);
}

// Splits the path at its last slash and the name at its last dot: "logs/relais.json" gives the
// directory "logs/" and the extension ".json", while "logs/relais" gets ".log". The base name
// "relais" is kept only for an undated journal; a dated one puts the date in its place.
TJournal::TJournal(StringView ANom, StringView AChemin, TypePeriodicite APeriodicite)
    : TImplemente(true), FNom(ANom), FVersion(FNom + u" v0.0.0"), FPeriodicite(APeriodicite) {
  const size_t barre = AChemin.rfind(u'/');
  const StringView nom = barre == StringView::npos ? AChemin : AChemin.substr(barre + 1);
  const size_t point = nom.rfind(u'.');
  FExtension = point == StringView::npos ? String(u".log") : String(nom.substr(point));
  FRepertoire = barre == StringView::npos ? String() : String(AChemin.substr(0, barre + 1));
  if (APeriodicite == pAucune) {
    if (std::any_of(AChemin.begin(), AChemin.end(), EstCaractereInterditChemin))
      throw Exception(ChargerChaine(Journal_RS_MauvaisFormat));
    // Without a dot, point is npos and substr keeps the whole name.
    FNomFichier = nom.substr(0, point);
  }
}

TJournal::~TJournal() = default;

// The thread receives its first line before it starts. FEnregistre is set last: if the name is
// already taken, AjouterJournal raises and the destruction will not try to leave the dictionary.
void TJournal::Initialiser() {
  FThread = CreerPossede<TThreadJournalAsync>();
  FThread->SetTracePremiereLigne(GetTracePremiereLigne());
  FThread->Demarrer();
  TSingletonDictionnaireJournaux::AjouterJournal(this);
  FEnregistre = true;
}

// The order matters: deactivating may write a control line, which needs FThread, so the thread is
// released only afterwards. For a journal never activated, Activer(false) returns at once and
// touches no thread.
void TJournal::AvantDestruction() {
  TImplemente::AvantDestruction();
  try {
    Activer(false);
  } catch (const std::exception&) {
    // The last line is lost; the pending ones are still written.
  }
  FThread.Vider();
  if (FEnregistre) TSingletonDictionnaireJournaux::SupprimerJournal(this);
}

void TJournal::SetVersion(StringView AVersion, int32_t AFormat) {
  FVersion = AVersion;
  FFormat = AFormat;
  FThread->SetTracePremiereLigne(GetTracePremiereLigne());
}

void TJournal::SetNiveau(TypeLogNiveau ANiveau) {
  if (ANiveau == FNiveau) return;
  if (FTracesControle && FActif) {
    IPtr<IJournalObject> entree = ObjetLibre(u"ChangementNiveauLog");
    entree->Ajouter(u"ancienNiveauLog", NomNiveau(FNiveau))
        .Ajouter(u"nouveauNiveauLog", NomNiveau(ANiveau));
    // Written before FNiveau changes, so the old level decides: a journal set above lnInformation
    // does not record the change. If the write raises, the level stays as it was.
    EcrireEntree(*entree, lnInformation, false);
  }
  FNiveau = ANiveau;
}

// The way in for entries: it drops them while inactive and swallows failures. Control lines go
// directly to EcrireEntree, so they escape the activity test and their failures reach the caller.
void TJournal::Ecrire(TypeLogNiveau ANiveau, IJournalObject* AEntree) {
  if (!FActif || !AEntree) return;
  try {
    EcrireEntree(*AEntree, ANiveau, false);
  } catch (const std::exception&) {
    // The entry is lost; the caller is not told.
  }
}

IPtr<IJournalObject> TJournal::NouvelleEntree(TypeLogNiveau ANiveau,
                                              const TypeEvenementJournal& AEvenement) {
  return CreerReference<IJournalObject, TEntreeJournalObject>(ReferenceVers<IJournal>(this),
                                                              ANiveau, AEvenement.Nom);
}

String TJournal::GetNomFichier(StringView APrefixe) {
  if (FPeriodicite == pAucune)
    return CombinerChemin(FRepertoire, String(APrefixe) + FNomFichier + FExtension, false);
  return GetNomFichierALaDate(Horloge().UTCMs(), APrefixe);
}

String TJournal::GetNomFichierALaDate(int64_t AUTCMs, StringView APrefixe) const {
  return ::GetNomFichierALaDate(FPeriodicite, AUTCMs, FRepertoire, FExtension, APrefixe);
}

// ANom comes without directory or extension; the journal adds its own.
void TJournal::SupprimerFichier(StringView ANom) {
  try {
    DetruireFichier(CombinerChemin(FRepertoire, String(ANom) + FExtension, false));
  } catch (const std::exception&) {
    // Ignored, as a failed deletion is.
  }
}

void TJournal::AjouterPurgateur(IPtr<IPurgateur> APurgateur) {
  FPurgateurs.push_back(std::move(APurgateur));
}

void TJournal::Activer(bool AActiver) {
  if (AActiver == FActif) return;
  // Changed before the control line is written, so a failure there leaves the new state in place.
  // The deactivation line still goes out because EcrireEntree does not look at FActif.
  FActif = AActiver;
  if (!FTracesControle) return;
  IPtr<IJournalObject> entree = ObjetLibre(AActiver ? u"ActivationTrace" : u"DésactivationTrace");
  if (AActiver) entree->Ajouter(u"niveauLogCourant", NomNiveau(FNiveau));
  EcrireEntree(*entree, lnInformation, AActiver);
}

// Requests add up: a later call without AAnonymiser does not put an anonymised copy back in clear.
// The last line removes the main file's bit, so that file is not anonymised even when asked for.
void TJournal::AjouterCopies(TypeCopiesJournal ACopies, bool AAnonymiser) {
  FCopies |= ACopies;
  if (AAnonymiser) FCopiesAnonymisees |= ACopies;
  FCopiesAnonymisees &= uint8_t(~Copie(cjPrincipale));
}

String TJournal::AnonymiserValeur(StringView ACle, StringView AValeur, TypeCopieJournal ACopie) {
  if (EstAnonymisee(ACopie)) return FAnonymisateur->Anonymiser(ACle, AValeur);
  return String(AValeur);
}

// The main file comes first, and a failure there also skips the copies. Each copy is formatted
// separately, since anonymising depends on the copy.
void TJournal::EcrireEntree(IJournalObject& AEntree, TypeLogNiveau ANiveau, bool AAvecVersion) {
  if (ANiveau < FNiveau) return;
  const String evenement = AEntree.GetEvenement();
  EcrireDansFichier(AEntree, evenement, ANiveau, u"", cjPrincipale, AAvecVersion);
  if (FCopies & Copie(cjTolmar))
    EcrireDansFichier(AEntree, evenement, ANiveau, kPrefixeTolmar, cjTolmar, AAvecVersion);
  if (FCopies & Copie(cjSiem))
    EcrireDansFichier(AEntree, evenement, ANiveau, kPrefixeSiem, cjSiem, AAvecVersion);
}

void TJournal::EcrireDansFichier(IJournalObject& AEntree, StringView AEvenement,
                                 TypeLogNiveau ANiveau, StringView APrefixe,
                                 TypeCopieJournal ACopie, bool AAvecVersion) {
  // One instant gives both the line's time stamp and its file; outside the calendar it raises.
  const int64_t maintenant = Horloge().UTCMs();
  const TSystemTime instant = UTCMsEnSystemTime(maintenant);
  const String& fichier = FichierALInstant(maintenant, instant, APrefixe, ACopie);
  // FFichiersEcrits holds, per copy, the file of the last line, so the disk is consulted only when
  // the name changes. In a daily journal that is the first line after midnight UTC. A restart on a
  // day whose file exists queues no purge.
  if (String& ecrit = FFichiersEcrits[ACopie]; fichier != ecrit) {
    if (!FichierExiste(fichier)) Purger();
    // Set after the purge is queued, so if Purger raises, the next line tries again.
    ecrit = fichier;
  }
  const THorodatage horodatage(instant);
  const bool avecVersion = AAvecVersion && FTracesControle;
  const TypeLigneJournal ligne{horodatage.Texte(),
                               AEvenement,
                               ANiveau,
                               &AEntree,
                               avecVersion ? &FVersion : nullptr,
                               FFormat};
  // Formatted here rather than on the thread, because the line borrows the entry and the local
  // time stamp, and the entry is emptied as soon as this call returns.
  FThread->AjouterTrace(Formater(ligne, ACopie), fichier, FTracesControle);
}

// Caches one name per copy for the current UTC day; an empty string means not yet built. Both time
// parameters must be the same instant. A monthly journal rebuilds its names daily but gets the
// same text, so no file change is seen. The reference points into the cache, which a new day
// clears.
const String& TJournal::FichierALInstant(int64_t AUTCMs, const TSystemTime& AInstant,
                                         StringView APrefixe, TypeCopieJournal ACopie) {
  if (!MemeDate(AInstant, FDateFichiers)) {
    FFichiersDuJour = {};
    FDateFichiers = AInstant;
  }
  String& fichier = FFichiersDuJour[ACopie];
  if (fichier.empty())
    fichier =
        FPeriodicite == pAucune ? GetNomFichier(APrefixe) : GetNomFichierALaDate(AUTCMs, APrefixe);
  return fichier;
}

// The step carries copies of the settings and clones of the purgers, so the thread works on its
// own set while the journal's may change.
void TJournal::Purger() {
  TypeEtatJournal etape{
      FRepertoire, FExtension, FNomFichier, FPeriodicite, FNombreFichiersPrecedentsMin, {}};
  for (const IPtr<IPurgateur>& purgateur : FPurgateurs)
    etape.Purgateurs.push_back(purgateur->Cloner());
  FThread->AjouterEtapePurge(std::move(etape));
}

// The map does not own the journal, which must leave it before being destroyed. A taken name
// raises and the first journal stays registered.
void TSingletonDictionnaireJournaux::AjouterJournal(IJournal* AJournal) {
  if (!AJournal) return;
  if (!DictionnaireJournaux().try_emplace(AJournal->GetNom(), AJournal).second)
    throw Exception(ChargerChaine(Journal_RS_NomDejaExistant));
}

// Removes whichever journal holds the name, unlike the overload below, which compares the pointer.
// An unknown name does nothing.
void TSingletonDictionnaireJournaux::SupprimerJournal(StringView ANomJournal) {
  if (!tDictionnaireDetruit) DictionnaireJournaux().erase(String(ANomJournal));
}

void TSingletonDictionnaireJournaux::SupprimerJournal(IJournal* AJournal) {
  if (!AJournal || tDictionnaireDetruit) return;
  auto& dictionnaire = DictionnaireJournaux();
  // Only this journal: another of the same name may have taken its place.
  const auto trouve = dictionnaire.find(AJournal->GetNom());
  if (trouve != dictionnaire.end() && trouve->second == AJournal) dictionnaire.erase(trouve);
}

// Null for a name unknown to the calling thread. The pointer is not counted, so it holds only as
// long as something else keeps the journal alive.
IJournal* TSingletonDictionnaireJournaux::GetJournal(StringView ANomJournal) {
  auto& dictionnaire = DictionnaireJournaux();
  const auto trouve = dictionnaire.find(String(ANomJournal));
  return trouve == dictionnaire.end() ? nullptr : trouve->second;
}
