/*
 * Defines the stored forms of data servers, secondary servers and data models, with the older
 * server layouts that can still be read. The work is split in two: the converters handle the
 * lasting fields of each record, while TNetXiServeurUTI writes and reads the changing state of the
 * servers as a separate block. The states are applied to articles already in the table, so the
 * records have to be loaded before LireEtats is called. Old layouts only override the reading
 * conversion and produce the same in-memory servers as the current ones.
 */
#pragma once

#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"
#include "relay/utilisateurs/ParametresPublication.h"

// The stored data server. FichierBase is no longer held in memory: dropped on reading, written
// empty.
struct TypeNetServeurDonnees {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  // Still declared and described so that the record keeps its place for it, although neither
  // conversion touches it.
  String FichierBase;
  String IdentifiantMachineHote;
  String AdressePublique;
  // Held in 16 bits, which covers the whole range of TCP ports, 0 to 65535.
  uint16_t PortTcpPublic = 0;
  TDateTime DateDerniereUtilisation;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetServeurDonnees, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomSysteme), KZ_CHAMP(NomPublie), KZ_CHAMP(FichierBase),
                          KZ_CHAMP(IdentifiantMachineHote), KZ_CHAMP(AdressePublique),
                          KZ_CHAMP(PortTcpPublic), KZ_CHAMP(DateDerniereUtilisation))

struct TypeNetServeurSecondaire {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  // The Ident of the data server this one is attached to; in memory the link is an article number.
  uint32_t IdentServeurDonnees = 0;
  String IdentifiantMachineHote;
  String UrlPubliqueSaisie;
  // Stored beside the typed address. Records read from the older layouts get it empty.
  String UrlPubliqueCalculee;
  TDateTime DateDerniereUtilisation;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetServeurSecondaire, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomPublie), KZ_CHAMP(Genre), KZ_CHAMP(IdentServeurDonnees),
                          KZ_CHAMP(IdentifiantMachineHote), KZ_CHAMP(UrlPubliqueSaisie),
                          KZ_CHAMP(UrlPubliqueCalculee), KZ_CHAMP(DateDerniereUtilisation))

// A server table's states travel beside the image, not in its records: after the head, one entry
// per article in article-number order, its Ident (32-bit), Etat (32-bit) and UtilisePar (16
// bytes). Reading applies each entry to the article that still has its Ident and skips the others;
// the count is checked against the bytes left before any entry is read.
template <class T, class TNet>
class TNetXiServeurUTI : public TNetXiBaseUtilisateursType<T, TNet> {
  using Base = TNetXiBaseUtilisateursType<T, TNet>;

 public:
  KZ_CLASSE(TNetXiServeurUTI, Base)
  using Base::Base;

  void EcrireEtats(IFormatter& AFormateur) override {
    // The base class writes its part first, and LireEtats calls its counterpart first: both sides
    // must keep this order to stay aligned.
    TNetXiBaseUtilisateurs::EcrireEtats(AFormateur);
    TXiClientServeur<T>& table = TableServeurs();
    // Walks the articles by number and writes no count among the entries; the reading side takes
    // the count from its own table.
    for (const uint32_t numero : table.GetNumerosArticles()) {
      T contenu;
      // A listed number that cannot be read stops the writing: skipping it would leave one entry
      // fewer than the reader expects from the number of articles.
      if (!table.LireArticle(numero, contenu)) throw EExceptionArticleInexistant(&table, numero);
      // The Ident goes first because it is how the reader finds the article again, even if its
      // number has changed since. The order and widths of these three writes must match the reads
      // in LireEtats.
      AFormateur.EcrireNaturel32(contenu.Ident);
      AFormateur.EcrireEntier32(contenu.Etat);
      AFormateur.EcrireGuid(contenu.UtilisePar);
    }
  }
  void LireEtats(IFormatter& AFormateur) override {
    TNetXiBaseUtilisateurs::LireEtats(AFormateur);
    TXiClientServeur<T>& table = TableServeurs();
    // The number of entries is taken from the loaded table, so the table must hold as many
    // articles as when the block was written.
    const int32_t nombre = table.NombreArticles();
    // With 3 articles, 3 x 24 = 72 bytes have to remain before the loop may start.
    VerifierNombreLu(AFormateur, nombre, kTailleEntreeEtat);
    for (int32_t i = 0; i < nombre; ++i) {
      // All 24 bytes of an entry are read before any decision to skip it, so the next entry always
      // starts at the right place.
      const uint32_t ident = AFormateur.LireNaturel32();
      const int32_t etat = AFormateur.LireEntier32();
      // Both bounds are accepted and the test comes before the cast, so a number outside them
      // never becomes a TypeEtatServeur. The exception ends the reading, and the entries handled
      // earlier stay applied.
      if (etat < ES_Arrete || etat > ES_EnService) throw ERangeError(KMessageEtendue);
      const TGUID utilisePar = AFormateur.LireGuid();
      // 0 stands for an Ident that the table does not have; the test below then passes over the
      // entry without raising an error.
      const uint32_t numero = table.NumeroArticleParIdent(ident);
      T contenu;
      // The whole article is read first, so that changing the two state fields leaves its other
      // fields as they were.
      if (!numero || !table.LireArticle(numero, contenu)) continue;
      contenu.Etat = static_cast<TypeEtatServeur>(etat);
      contenu.UtilisePar = utilisePar;
      // Puts the completed content back under the same number; without this the change would
      // remain in the local copy.
      table.ModifierArticle(numero, static_cast<const void*>(&contenu));
    }
  }

 private:
  // 4 bytes of Ident + 4 of Etat + 16 of UtilisePar = 24. It has to change with the entry's
  // layout, or the check on the remaining bytes would be wrong.
  static constexpr uint64_t kTailleEntreeEtat = 24;
  TXiClientServeur<T>& TableServeurs() const {
    // The cast is not checked at run time, so this class must only be attached to a table whose
    // articles are of type T. The explicit this-> is needed because Table() comes from a base that
    // depends on the template parameters.
    return static_cast<TXiClientServeur<T>&>(*this->Table());
  }
};

// Supplies only the conversions of the lasting fields; the states of data servers go through the
// inherited EcrireEtats and LireEtats.
class TNetServeurDonnees : public TNetXiServeurUTI<TypeServeurDonnees, TypeNetServeurDonnees> {
 public:
  KZ_CLASSE(TNetServeurDonnees, TNetXiServeurUTI)
  using TNetXiServeurUTI::TNetXiServeurUTI;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetServeurDonnees& ANet,
                          TypeServeurDonnees& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeServeurDonnees& AContenu,
                        TypeNetServeurDonnees& ANet) override;
};

class TNetServeurSecondaire
    : public TNetXiServeurUTI<TypeServeurSecondaire, TypeNetServeurSecondaire> {
 public:
  KZ_CLASSE(TNetServeurSecondaire, TNetXiServeurUTI)
  using TNetXiServeurUTI::TNetXiServeurUTI;

 protected:
  // Uses AErreur for one thing, the look-up of the data server, whose table must be filled before
  // this one is read.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetServeurSecondaire& ANet,
                          TypeServeurSecondaire& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeServeurSecondaire& AContenu,
                        TypeNetServeurSecondaire& ANet) override;
};

// Older stored servers: their publication parameters, ports as texts before [8,0,3], as numbers
// until [14]. Read only.
struct TypeNetServeurDonneesAvant_8_0_3 {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  String FichierBase;
  // Holds the network details that current records have as separate fields; it goes through
  // ConvertirParametresPublicationV1 before use.
  TypeParametresPublicationV1 ParametresPublicationV1;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetServeurDonneesAvant_8_0_3, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomSysteme), KZ_CHAMP(NomPublie), KZ_CHAMP(FichierBase),
                          KZ_CHAMP(ParametresPublicationV1))

struct TypeNetServeurDonneesAvant14 {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;
  String FichierBase;
  // The same record as before [8,0,3] apart from this block, which is used without conversion.
  TypeParametresPublicationV2 ParametresPublication;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetServeurDonneesAvant14, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomSysteme), KZ_CHAMP(NomPublie), KZ_CHAMP(FichierBase),
                          KZ_CHAMP(ParametresPublication))

struct TypeNetServeurSecondaireAvant_8_0_3 {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  uint32_t IdentServeurDonnees = 0;
  // The only place where this layout has an address or a port; the port does not reach the
  // in-memory secondary server.
  TypeParametresPublicationV1 ParametresPublicationV1;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetServeurSecondaireAvant_8_0_3, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomPublie), KZ_CHAMP(Genre), KZ_CHAMP(IdentServeurDonnees),
                          KZ_CHAMP(ParametresPublicationV1))

struct TypeNetServeurSecondaireAvant14 {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = GSS_ServeurHttp;
  uint32_t IdentServeurDonnees = 0;
  // Its address becomes UrlPubliqueSaisie, and its machine name becomes IdentifiantMachineHote.
  TypeParametresPublicationV2 ParametresPublication;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetServeurSecondaireAvant14, KZ_CHAMP(Ident), KZ_CHAMP(GUID),
                          KZ_CHAMP(NomPublie), KZ_CHAMP(Genre), KZ_CHAMP(IdentServeurDonnees),
                          KZ_CHAMP(ParametresPublication))

class TNetServeurDonneesAvant_8_0_3
    : public TNetXiServeurUTI<TypeServeurDonnees, TypeNetServeurDonneesAvant_8_0_3> {
 public:
  KZ_CLASSE(TNetServeurDonneesAvant_8_0_3, TNetXiServeurUTI)
  using TNetXiServeurUTI::TNetXiServeurUTI;

 protected:
  // Only reading is overridden. FichierBase is present in the record but is not copied, as for
  // current data servers.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetServeurDonneesAvant_8_0_3& ANet,
                          TypeServeurDonnees& AContenu) override;
};

// Shares its field rules with the class above through LireAncienServeur, so a correction made
// there applies to both layouts.
class TNetServeurDonneesAvant14
    : public TNetXiServeurUTI<TypeServeurDonnees, TypeNetServeurDonneesAvant14> {
 public:
  KZ_CLASSE(TNetServeurDonneesAvant14, TNetXiServeurUTI)
  using TNetXiServeurUTI::TNetXiServeurUTI;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetServeurDonneesAvant14& ANet,
                          TypeServeurDonnees& AContenu) override;
};

class TNetServeurSecondaireAvant_8_0_3
    : public TNetXiServeurUTI<TypeServeurSecondaire, TypeNetServeurSecondaireAvant_8_0_3> {
 public:
  KZ_CLASSE(TNetServeurSecondaireAvant_8_0_3, TNetXiServeurUTI)
  using TNetXiServeurUTI::TNetXiServeurUTI;

 protected:
  // Needs the table of data servers, as current secondary servers do: the old layout also stores
  // the link as an Ident.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetServeurSecondaireAvant_8_0_3& ANet,
                          TypeServeurSecondaire& AContenu) override;
};

// Inherits the state block like the other server classes, so servers read from an old record can
// still receive their Etat and UtilisePar.
class TNetServeurSecondaireAvant14
    : public TNetXiServeurUTI<TypeServeurSecondaire, TypeNetServeurSecondaireAvant14> {
 public:
  KZ_CLASSE(TNetServeurSecondaireAvant14, TNetXiServeurUTI)
  using TNetXiServeurUTI::TNetXiServeurUTI;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetServeurSecondaireAvant14& ANet,
                          TypeServeurSecondaire& AContenu) override;
};

// The data models.
struct TypeNetModeleServeurDonnees {
  // A model is an Ident and a name, with no link to translate and no state block; its converter
  // derives directly from the common base.
  uint32_t Ident = 0;
  String NomModeleServeurDonnees;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetModeleServeurDonnees, KZ_CHAMP(Ident),
                          KZ_CHAMP(NomModeleServeurDonnees))

class TNetModeleServeurDonnees
    : public TNetXiBaseUtilisateursType<TypeModeleServeurDonnees, TypeNetModeleServeurDonnees> {
 public:
  KZ_CLASSE(TNetModeleServeurDonnees, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  void ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetModeleServeurDonnees& ANet,
                          TypeModeleServeurDonnees& AContenu) override {
    // Assigned by field name, so this copy does not depend on the order of the fields in
    // TypeModeleServeurDonnees.
    AContenu.Ident = ANet.Ident;
    AContenu.NomModeleServeurDonnees = ANet.NomModeleServeurDonnees;
  }
  void ConvertirVersNet(IPtr<IResultat>&, const TypeModeleServeurDonnees& AContenu,
                        TypeNetModeleServeurDonnees& ANet) override {
    ANet.Ident = AContenu.Ident;
    ANet.NomModeleServeurDonnees = AContenu.NomModeleServeurDonnees;
  }
};
