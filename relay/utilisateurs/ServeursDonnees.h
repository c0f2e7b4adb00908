/*
 * Declares the records of data servers, data server models and secondary servers, with the table
 * classes that hold them. Each _Base class supplies the views and references from its
 * DescriptionTable, and the class derived from it is the concrete table, with the lookups and
 * rules of its own where it has some. A secondary server refers to its data server by article
 * number, so its table is built with a pointer to the data server table. The two query classes at
 * the end only carry such table pointers to their users.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "relay/utilisateurs/TableUTI.h"

enum TypeEtatServeur : uint8_t { ES_Arrete, ES_Lance, ES_EnService };
KZ_DECRIRE_ENUMERATION(TypeEtatServeur, ES_Arrete, ES_Lance, ES_EnService)

struct TypeServeurDonnees {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;  // unique among the servers that have one
  String IdentifiantMachineHote;
  String AdressePublique;
  uint16_t PortTcpPublic = 0;
  TDateTime DateDerniereUtilisation;
  TypeEtatServeur Etat = ES_Arrete;
  TGUID UtilisePar{};
  // False in a bare record, such as a lookup key; InitialiserContenu of the table sets it to true
  // for new contents.
  bool Synchronise = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeServeurDonnees, KZ_CHAMP(Ident), KZ_CHAMP(GUID), KZ_CHAMP(NomSysteme),
                          KZ_CHAMP(NomPublie), KZ_CHAMP(IdentifiantMachineHote),
                          KZ_CHAMP(AdressePublique), KZ_CHAMP(PortTcpPublic),
                          KZ_CHAMP(DateDerniereUtilisation), KZ_CHAMP(Etat), KZ_CHAMP(UtilisePar),
                          KZ_CHAMP(Synchronise))

// Views: GUID (unique), system name (unique), published name (ModeVueNomPublie).
class TXiServeurDonnees_Base : public TXiTableUTI<TypeServeurDonnees> {
 public:
  KZ_CLASSE(TXiServeurDonnees_Base, TXiTableUTI<TypeServeurDonnees>)

  TXiServeurDonnees_Base();

  static const TypeDescriptionTableUTI& DescriptionTable();
  // Positions of the views in DescriptionTable, passed as indexes to Chercher. Adding, removing or
  // moving a view there means changing this list the same way, or a lookup would search a view
  // sorted on other fields.
  enum : size_t { kVueGUID, kVueNomSysteme, kVueNomPublie };

 protected:
  // Pure, so a concrete table has to say which servers enter the published name view.
  virtual TypeModeIndexation ModeVueNomPublie(const TypeServeurDonnees& AContenu) = 0;
  // The generic table calls this for views marked ParRegle. Only the published name view is marked
  // here, so the rule can be forwarded without asking which view is meant; a second marked view
  // would get the same answer.
  TypeModeIndexation ModeVueRegle(const TypeServeurDonnees& AContenu) override {
    return ModeVueNomPublie(AContenu);
  }
};

// The data servers. When the relay runs with one data server, the table remembers its article
// and refuses its deletion; that number rolls back with the articles.
class TXiServeurDonnees : public TXiServeurDonnees_Base {
 public:
  KZ_CLASSE(TXiServeurDonnees, TXiServeurDonnees_Base)

  // 0 when none.
  uint32_t NumeroServeurDeGUID(StringView AGUID);
  uint32_t NumeroServeurDeNomSysteme(StringView ANomSysteme);

  void InitialiserContenu(TypeServeurDonnees& AContenu) override;
  void Vider() override;
  bool PeutSupprimer(uint32_t ANumero) override;

  // Article that PeutSupprimer refuses to delete, 0 for none. The methods of this class only clear
  // it or restore it from a saved state; the code that uses the table has to set it.
  uint32_t NumeroServeurMonoServeur = 0;
  // Decides whether a rollback restores NumeroServeurMonoServeur. It does not switch the deletion
  // refusal, which depends on the number alone, and it is not part of the saved state.
  bool GestionMonoServeur = false;

 protected:
  TypeModeIndexation ModeVueNomPublie(const TypeServeurDonnees& AContenu) override {
    // Servers without a published name stay out of the view, so several can coexist: two empty
    // names do not collide, while two servers both named "A" do. A search in that view therefore
    // cannot find an unnamed server.
    return AContenu.NomPublie.empty() ? modeNonIndexe : modeUnique;
  }
  std::unique_ptr<TSauvegardeXi> Sauvegarder() const override;
  void CopierEtat(const TSauvegardeXi& ASource) override;
};

struct TypeModeleServeurDonnees {
  uint32_t Ident = 0;
  String NomModeleServeurDonnees;
};
KZ_DECRIRE_ENREGISTREMENT(TypeModeleServeurDonnees, KZ_CHAMP(Ident),
                          KZ_CHAMP(NomModeleServeurDonnees))

// A unique view on the model's name.
class TXiModeleServeurDonnees_Base : public TXiTableUTI<TypeModeleServeurDonnees> {
 public:
  KZ_CLASSE(TXiModeleServeurDonnees_Base, TXiTableUTI<TypeModeleServeurDonnees>)
  TXiModeleServeurDonnees_Base();
  static const TypeDescriptionTableUTI& DescriptionTable();
};
// Adds nothing to the base; it is the concrete type that the rest of the program names.
class TXiModeleServeurDonnees : public TXiModeleServeurDonnees_Base {
 public:
  KZ_CLASSE(TXiModeleServeurDonnees, TXiModeleServeurDonnees_Base)
};

enum TypeGenreServeurSecondaire : uint8_t {
  GSS_ServeurHttp,
  GSS_ServeurServiceWeb,
  GSS_Vevezo,
  GSS_ClientEchangeData
};
KZ_DECRIRE_ENUMERATION(TypeGenreServeurSecondaire, GSS_ServeurHttp, GSS_ServeurServiceWeb,
                       GSS_Vevezo, GSS_ClientEchangeData)

struct TypeServeurSecondaire {
  uint32_t Ident = 0;
  String GUID;
  // Unique only together with the data server and the kind: "web" may exist under server 3 both as
  // GSS_ServeurHttp and as GSS_Vevezo, but not twice as GSS_ServeurHttp. Unlike the data servers'
  // view, this one has no rule that leaves empty names out.
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  // Article number in the data server table, declared as a reference that does not allow null.
  uint32_t NumeroServeurDonnees = 0;
  String IdentifiantMachineHote;
  String UrlPubliqueSaisie;
  String UrlPubliqueCalculee;
  TDateTime DateDerniereUtilisation;
  TypeEtatServeur Etat = ES_Arrete;
  TGUID UtilisePar{};
  bool Synchronise = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeServeurSecondaire, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomPublie), KZ_CHAMP(Genre), KZ_CHAMP(NumeroServeurDonnees),
                          KZ_CHAMP(IdentifiantMachineHote), KZ_CHAMP(UrlPubliqueSaisie),
                          KZ_CHAMP(UrlPubliqueCalculee), KZ_CHAMP(DateDerniereUtilisation),
                          KZ_CHAMP(Etat), KZ_CHAMP(UtilisePar), KZ_CHAMP(Synchronise))

// Views: GUID (unique); data server, kind and published name (unique).
class TXiServeurSecondaire_Base : public TXiTableUTI<TypeServeurSecondaire> {
 public:
  KZ_CLASSE(TXiServeurSecondaire_Base, TXiTableUTI<TypeServeurSecondaire>)
  explicit TXiServeurSecondaire_Base(TXiServeurDonnees* AServeursDonnees);
  static const TypeDescriptionTableUTI& DescriptionTable();
};

// Inherits the base constructor, so it too needs the data server table, which it does not own and
// which must outlive it.
class TXiServeurSecondaire : public TXiServeurSecondaire_Base {
 public:
  KZ_CLASSE(TXiServeurSecondaire, TXiServeurSecondaire_Base)
  using TXiServeurSecondaire_Base::TXiServeurSecondaire_Base;

  uint32_t NumeroServeurSecondaireDeGUID(StringView AGUID);
  void InitialiserContenu(TypeServeurSecondaire& AContenu) override;
};

// View queries of the lists of servers: they hold their tables (not owned).
class TRequetesVisuServeurDonnees : public TRequetesXi {
 public:
  KZ_CLASSE(TRequetesVisuServeurDonnees, TRequetesXi)
  explicit TRequetesVisuServeurDonnees(TXiServeurDonnees* AServeursDonnees)
      : FServeursDonnees(AServeursDonnees) {}
  TXiServeurDonnees* ServeursDonnees() const { return FServeursDonnees; }

 private:
  // Must stay valid for as long as these queries are used, since nothing here keeps the table
  // alive.
  TXiServeurDonnees* FServeursDonnees;
};

class TRequetesVisuServeurSecondaire : public TRequetesXi {
 public:
  KZ_CLASSE(TRequetesVisuServeurSecondaire, TRequetesXi)
  TRequetesVisuServeurSecondaire(TXiServeurDonnees* AServeursDonnees,
                                 TXiServeurSecondaire* AServeursSecondaires)
      : FServeursDonnees(AServeursDonnees), FServeursSecondaires(AServeursSecondaires) {}
  TXiServeurDonnees* ServeursDonnees() const { return FServeursDonnees; }
  TXiServeurSecondaire* ServeursSecondaires() const { return FServeursSecondaires; }

 private:
  // The table the secondary servers refer to, held beside theirs so that a query can go from a
  // secondary server to its data server.
  TXiServeurDonnees* FServeursDonnees;
  TXiServeurSecondaire* FServeursSecondaires;
};
