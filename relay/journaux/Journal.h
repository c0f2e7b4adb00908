#pragma once

// The relay's journals: named logs of structured entries (ordered key/value pairs, an optional
// event name, a level), one line per entry in undated, daily or monthly files of the journal's own
// folder, optionally copied into "tolmar-" and "siem-" files, purged by rules, and written by the
// journal's own writer thread (ThreadJournalAsync.h). The line format is the concrete journal's
// (JournalJson.h).
//
// Thread: a journal, its entries and the dictionary of journals belong to the thread that made
// them; only finished lines cross to the writer thread. An entry that cannot be formatted is lost;
// one that cannot be written waits for the writer's next pass, its failure told on standard error
// and in the system journal.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"

class TThreadJournalAsync;
class IPurgateur;

// Levels compare as numbers: a higher level is more severe.
enum TypeLogNiveau : uint8_t { lnDebug, lnInformation, lnWarning, lnError, lnCritical };
enum TypePeriodicite : uint8_t { pAucune, pQuotidien, pMensuel };
enum TypeCopieJournal : uint8_t { cjPrincipale, cjTolmar, cjSiem };
// A set of copies: bit n for the copy n.
using TypeCopiesJournal = uint8_t;
constexpr TypeCopiesJournal Copie(TypeCopieJournal ACopie) { return uint8_t(1u << ACopie); }
// The prefixes of the copies' files.
inline constexpr StringView kPrefixeTolmar = u"tolmar-";
inline constexpr StringView kPrefixeSiem = u"siem-";

enum TypeGenreEntreeJournal : uint8_t {
  geBooleen,
  geEntier,
  geReel,
  geChaine,
  geTableau,
  geObjet,
  geJson,  // a text that the format inserts verbatim
};

// An event name: a type of its own, so that a call with one plain text is the message form.
struct TypeEvenementJournal {
  String Nom;
};

// One value of an entry.
class IEntreeJournal : public IInterface {
 public:
  static constexpr TGUID IID{"{70040E28-42FA-4E26-B079-F251C90E2F99}"};
  using Parent = IInterface;

  virtual TypeGenreEntreeJournal GetGenre() = 0;
};

// A value of kind geBooleen, geEntier, geReel, geChaine or geJson.
template <class T>
class TEntreeJournalValue final : public TImplemente<TObjetInterfacable, IEntreeJournal> {
 public:
  KZ_CLASSE(TEntreeJournalValue, TObjetInterfacable)
  TEntreeJournalValue(T AValeur, TypeGenreEntreeJournal AGenre)
      : TImplemente(true), FValeur(std::move(AValeur)), FGenre(AGenre) {}

  TypeGenreEntreeJournal GetGenre() override { return FGenre; }
  const T& Valeur() const { return FValeur; }

 private:
  T FValeur;
  TypeGenreEntreeJournal FGenre;
};

// An array of values (nil elements allowed), kind geTableau.
class TEntreeJournalArray final : public TImplemente<TObjetInterfacable, IEntreeJournal> {
 public:
  KZ_CLASSE(TEntreeJournalArray, TObjetInterfacable)
  explicit TEntreeJournalArray(std::vector<IPtr<IEntreeJournal>> AValeurs)
      : TImplemente(true), FValeurs(std::move(AValeurs)) {}

  TypeGenreEntreeJournal GetGenre() override { return geTableau; }
  int32_t GetCount() const { return int32_t(FValeurs.size()); }
  IEntreeJournal* GetItem(int32_t APosition) const { return FValeurs[size_t(APosition)].get(); }

 private:
  std::vector<IPtr<IEntreeJournal>> FValeurs;
};

// One pair of an object; Value may be null.
struct TEntreeJournalObjectPair {
  String Key;
  IPtr<IEntreeJournal> Value;
};

class IJournalObject;

// Walks the pairs of an object: the position starts before the first one.
class TJournalObjectEnumerator {
 public:
  explicit TJournalObjectEnumerator(IPtr<IJournalObject> AObjet) : FObjet(std::move(AObjet)) {}
  bool MoveNext();
  const TEntreeJournalObjectPair* GetCurrent() const;

 private:
  int32_t FPosition = -1;
  IPtr<IJournalObject> FObjet;
};

// An entry of a journal, a nested object or the outer object of a line, kind geObjet. Every
// Ajouter returns the object itself, so that calls chain. A pair below the level of the entry's
// journal is not added; a key already present raises "Impossible d'ajouter deux fois la même clé".
class IJournalObject : public IEntreeJournal {
 public:
  static constexpr TGUID IID{"{0B4DFE9E-4434-4160-AF26-967C7EA47D95}"};
  using Parent = IEntreeJournal;

  // Null out of range; the pair stays the object's.
  virtual const TEntreeJournalObjectPair* GetItem(int32_t APosition) = 0;
  virtual int32_t GetCount() = 0;
  virtual TJournalObjectEnumerator GetEnumerator() = 0;
  // Writes the entry to its journal (never raises), then removes its pairs.
  virtual void Ecrire() = 0;
  virtual String GetEvenement() = 0;
  virtual TypeLogNiveau GetNiveau() = 0;

  virtual IJournalObject& AjouterJson(StringView ACle, StringView AJson) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, bool AValeur) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, int32_t AValeur) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, double AValeur) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, StringView AValeur) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, IPtr<IEntreeJournal> AValeur) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, std::span<const bool> AValeurs) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, std::span<const int32_t> AValeurs) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, std::span<const double> AValeurs) = 0;
  virtual IJournalObject& Ajouter(StringView ACle, std::span<const String> AValeurs) = 0;
  virtual IJournalObject& Ajouter(StringView ACle,
                                  std::span<const IPtr<IEntreeJournal>> AValeurs) = 0;
  // Literals are texts, not Booleans.
  IJournalObject& Ajouter(StringView ACle, const char16_t* AValeur) {
    return Ajouter(ACle, StringView(AValeur));
  }
  IJournalObject& Ajouter(StringView ACle, const String& AValeur) {
    return Ajouter(ACle, StringView(AValeur));
  }
};

// The anonymised text of a string value stored under ACle, for the copies that ask for it.
class IAnonymisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{4B09A6A4-AE04-458D-9AAD-EEEBBAB83CEE}"};
  using Parent = IInterface;

  virtual String Anonymiser(StringView ACle, StringView AValeur) = 0;
};

class IJournal : public IInterface {
 public:
  static constexpr TGUID IID{"{4341A0A1-8C59-4073-9C3C-D5BC962C9864}"};
  using Parent = IInterface;

  // Sets the version text and format of the activation line and of every new file's first line.
  virtual void SetVersion(StringView AVersion, int32_t AFormat) = 0;
  virtual String GetVersion() = 0;
  virtual int32_t GetFormat() = 0;
  // A change writes "ChangementNiveauLog" while active with control traces, judged against the
  // level still in force.
  virtual void SetNiveau(TypeLogNiveau ANiveau) = 0;
  virtual TypeLogNiveau GetNiveau() = 0;
  // While active, writes the entry at ANiveau to the main file and the copies; never raises.
  virtual void Ecrire(TypeLogNiveau ANiveau, IJournalObject* AEntree) = 0;
  void Debug(IJournalObject* AEntree) { Ecrire(lnDebug, AEntree); }
  void Information(IJournalObject* AEntree) { Ecrire(lnInformation, AEntree); }
  void Warning(IJournalObject* AEntree) { Ecrire(lnWarning, AEntree); }
  void Error(IJournalObject* AEntree) { Ecrire(lnError, AEntree); }
  void Critical(IJournalObject* AEntree) { Ecrire(lnCritical, AEntree); }

  // A new entry of this journal at ANiveau; its pairs go through Ajouter of a string, so that the
  // level filter applies to them. The forms: nothing; (key, value); ("message", message) then
  // (key, value); ("message", message); and each of them after an event name.
  virtual IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau,
                                              const TypeEvenementJournal& AEvenement) = 0;
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau) {
    return NouvelleEntree(ANiveau, TypeEvenementJournal{});
  }
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau, StringView AMessage) {
    return NouvelleEntree(ANiveau, TypeEvenementJournal{}, AMessage);
  }
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau, StringView ACle, StringView AValeur) {
    return NouvelleEntree(ANiveau, TypeEvenementJournal{}, ACle, AValeur);
  }
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau, StringView AMessage, StringView ACle,
                                      StringView AValeur) {
    return NouvelleEntree(ANiveau, TypeEvenementJournal{}, AMessage, ACle, AValeur);
  }
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau, const TypeEvenementJournal& AEvenement,
                                      StringView AMessage);
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau, const TypeEvenementJournal& AEvenement,
                                      StringView ACle, StringView AValeur);
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau, const TypeEvenementJournal& AEvenement,
                                      StringView AMessage, StringView ACle, StringView AValeur);

  virtual String GetNom() = 0;
  // The current file for APrefixe ("", "tolmar-", "siem-").
  virtual String GetNomFichier(StringView APrefixe) = 0;
  // Deletes ANom followed by the extension in the journal's folder; errors are ignored.
  virtual void SupprimerFichier(StringView ANom) = 0;
  virtual void AjouterPurgateur(IPtr<IPurgateur> APurgateur) = 0;
  virtual void SetNombreFichiersPrecedentsMin(int32_t ANombre) = 0;
  virtual bool GetDrapeauCreation() = 0;
  virtual bool EstActif() = 0;
  // A change writes "ActivationTrace" or "DésactivationTrace" when control traces are on.
  virtual void Activer(bool AActiver) = 0;
  virtual void AjouterCopies(TypeCopiesJournal ACopies, bool AAnonymiser) = 0;
  virtual void SetAnonymisateur(IPtr<IAnonymisateur> AAnonymisateur) = 0;
  virtual void ActiverTracesControle(bool AActiver) = 0;
};

// The text of a level in lines; any other value is "information".
StringView NomNiveau(TypeLogNiveau ANiveau);

// The dated file of APrefixe: ARepertoire joined with APrefixe, ADate's UTC date ("yyyy-mm-dd"
// daily, "yyyy-mm" monthly) and AExtension. Another periodicity raises
// "GetNomFichierALaDate : mauvaise periodicité".
String GetNomFichierALaDate(TypePeriodicite APeriodicite, int64_t AUTCMs, StringView ARepertoire,
                            StringView AExtension, StringView APrefixe);

// The members of one line, in their order; the concrete journal renders them.
struct TypeLigneJournal {
  StringView Horodatage;  // the UTC instant, "yyyy-mm-ddThh:mm:ss.zzzZ"
  StringView Evenement;   // empty: no member
  TypeLogNiveau Niveau = lnInformation;
  IJournalObject* Champs = nullptr;  // null or without pairs: no member
  const String* Version = nullptr;   // with Format, on the activation line only
  int32_t Format = 0;
};

// The model shared by every journal; the concrete class gives the line format. Made through the
// concrete class, inactive, at lnInformation, with control traces on, and registered by name in the
// calling thread's dictionary; its last release writes "DésactivationTrace" when it was active,
// lets its writer write every pending line, and unregisters it.
class TJournal : public TImplemente<TObjetInterfacable, IJournal> {
 public:
  KZ_CLASSE(TJournal, TObjetInterfacable)

  void SetVersion(StringView AVersion, int32_t AFormat) override;
  String GetVersion() override { return FVersion; }
  int32_t GetFormat() override { return FFormat; }
  void SetNiveau(TypeLogNiveau ANiveau) override;
  TypeLogNiveau GetNiveau() override { return FNiveau; }
  void Ecrire(TypeLogNiveau ANiveau, IJournalObject* AEntree) override;
  using IJournal::NouvelleEntree;
  IPtr<IJournalObject> NouvelleEntree(TypeLogNiveau ANiveau,
                                      const TypeEvenementJournal& AEvenement) override;
  String GetNom() override { return FNom; }
  String GetNomFichier(StringView APrefixe) override;
  void SupprimerFichier(StringView ANom) override;
  void AjouterPurgateur(IPtr<IPurgateur> APurgateur) override;
  void SetNombreFichiersPrecedentsMin(int32_t ANombre) override {
    FNombreFichiersPrecedentsMin = ANombre;
  }
  bool GetDrapeauCreation() override { return true; }
  bool EstActif() override { return FActif; }
  void Activer(bool AActiver) override;
  void AjouterCopies(TypeCopiesJournal ACopies, bool AAnonymiser) override;
  void SetAnonymisateur(IPtr<IAnonymisateur> AAnonymisateur) override {
    FAnonymisateur = std::move(AAnonymisateur);
  }
  void ActiverTracesControle(bool AActiver) override { FTracesControle = AActiver; }

  String GetNomFichierALaDate(int64_t AUTCMs, StringView APrefixe) const;
  // The value of a string stored under ACle as ACopie shows it.
  String AnonymiserValeur(StringView ACle, StringView AValeur, TypeCopieJournal ACopie);
  // Whether AnonymiserValeur changes anything for ACopie.
  bool EstAnonymisee(TypeCopieJournal ACopie) const {
    return (FCopiesAnonymisees & Copie(ACopie)) && FAnonymisateur;
  }

 protected:
  // AChemin: a folder and a file pattern ("/…/JournalExceptions/*.log"); a dated journal uses its
  // folder and extension (".log" when it has none), an undated one its file name too, which may
  // then hold no wildcard or control character ("Mauvais format fichier journal"). The concrete
  // class calls Initialiser as its constructor's last step.
  TJournal(StringView ANom, StringView AChemin, TypePeriodicite APeriodicite);
  ~TJournal() override;
  void AvantDestruction() override;
  void Initialiser();

  virtual String GetTracePremiereLigne() = 0;
  // One line, without line end.
  virtual String Formater(const TypeLigneJournal& ALigne, TypeCopieJournal ACopie) = 0;

 private:
  void EcrireEntree(IJournalObject& AEntree, TypeLogNiveau ANiveau, bool AAvecVersion);
  void EcrireDansFichier(IJournalObject& AEntree, StringView AEvenement, TypeLogNiveau ANiveau,
                         StringView APrefixe, TypeCopieJournal ACopie, bool AAvecVersion);
  // The file of APrefixe at AInstant, named again only when its UTC date changes.
  const String& FichierALInstant(int64_t AUTCMs, const TSystemTime& AInstant, StringView APrefixe,
                                 TypeCopieJournal ACopie);
  void Purger();

  String FNom;
  String FVersion;
  int32_t FFormat = 0;
  String FRepertoire;
  String FNomFichier;
  String FExtension;
  bool FTracesControle = true;
  bool FActif = false;
  TypePeriodicite FPeriodicite;
  TPossede<TThreadJournalAsync> FThread;
  // The file each copy last wrote to: a new file asks for a purge once, though the writer makes it
  // only at its next pass.
  std::array<String, 3> FFichiersEcrits;
  // Each copy's file on the UTC date FDateFichiers (empty: not named yet on that date).
  std::array<String, 3> FFichiersDuJour;
  TSystemTime FDateFichiers;
  IPtr<IAnonymisateur> FAnonymisateur;
  TypeLogNiveau FNiveau = lnInformation;
  TypeCopiesJournal FCopies = 0;
  TypeCopiesJournal FCopiesAnonymisees = 0;
  int32_t FNombreFichiersPrecedentsMin = 5;
  std::vector<IPtr<IPurgateur>> FPurgateurs;
  bool FEnregistre = false;
};

// The journals of each thread by name (exact comparison), held without counting: a journal
// unregisters itself when it goes.
class TSingletonDictionnaireJournaux {
 public:
  TSingletonDictionnaireJournaux() = delete;
  // Null does nothing; a name already present raises
  // "Impossible d'ajouter le journal au dictionnaire.Nom du journal déjà existant".
  static void AjouterJournal(IJournal* AJournal);
  static void SupprimerJournal(StringView ANomJournal);
  static void SupprimerJournal(IJournal* AJournal);
  // The journal of that name on this thread, or null.
  static IJournal* GetJournal(StringView ANomJournal);
};

// A free object: no journal, no level filter.
IPtr<IJournalObject> CreerObjetJournal();
