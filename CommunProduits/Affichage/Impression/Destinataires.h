#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/DestinataireMaileva.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

// Who a printed page goes to, and why a recipient cannot be reached by an output. Main thread.

class TDestinataire;

// The source's data behind a letter; the printing carries it and never reads it. The kinds
// (ChoixNotation, DestinataireDocument) are the products' own enumerations.
struct TypeInfosSourceImprimable {
  uint32_t NumeroEleve = 0;
  uint32_t NumeroClasse = 0;
  uint32_t NumeroCalendrier = 0;
  uint32_t NumeroPeriodeNotation = 0;
  int32_t ChoixNotation = 0;
  TDateTime DateDebut;
  TDateTime DateFin;
  uint32_t NumeroResponsable1 = 0;
  uint32_t NumeroResponsable2 = 0;
  uint32_t NumeroMaquetteSignatureElectronique = 0;
  int32_t RangClasseTri = 0;
  int32_t RangEleve = 0;
  int32_t RangResponsable = 0;
  int32_t RangImportance = 0;
  int32_t DestinataireDocument = 0;
};

// The postal fields of the empty recipient: every field zero, false or empty.
TypeDestinataireMaileva ChampsMailevaVides();

// The recipient of a page. A default-made record is the empty recipient. Two recipients are equal
// (and ordered) by who they are: their own kind's wording, the source's data and the postal
// fields take no part.
struct TypeDestinataireImpressionCourrier {
  int32_t FGenreIndividu = -1;
  String FStrGenreDestinataireCustom;
  String FNom;
  uint32_t FNumeroRessource = 0;
  String FNomCible;
  String FNomClasseCible;
  uint32_t FNumeroEleveCible = 0;
  bool FEnvoyeParMail = false;
  uint32_t FNumeroSupport = 0;
  bool FPremierePagePaysage = false;
  // Not owned: the recipient object of a mail merge, compared by identity.
  const TDestinataire* FDestinatairePublipostage = nullptr;
  TypeInfosSourceImprimable FInfoSourceImprimable;
  TypeDestinataireMaileva FChampsMaileva = ChampsMailevaVides();

  // The fields that tell who the recipient is.
  auto Identite() const {
    return std::tie(FGenreIndividu, FNom, FNumeroRessource, FNomCible, FNomClasseCible,
                    FNumeroEleveCible, FEnvoyeParMail, FNumeroSupport, FPremierePagePaysage,
                    FDestinatairePublipostage);
  }

  friend bool operator==(const TypeDestinataireImpressionCourrier& A,
                         const TypeDestinataireImpressionCourrier& B) {
    return A.Identite() == B.Identite();
  }
  friend std::weak_ordering operator<=>(const TypeDestinataireImpressionCourrier& A,
                                        const TypeDestinataireImpressionCourrier& B) {
    return A.Identite() <=> B.Identite();
  }
};

enum TypeCategorieRefusDestinataire : uint8_t {
  TCRC_Refus,
  TCRC_Invalide,
  TCRC_NonRenseigne,
  TCRC_DroitInsuffisant,
  TCRC_Metier
};

// One reason why a recipient cannot be reached, and where the user can correct it.
struct TypeRefusDestinataire {
  TypeCategorieRefusDestinataire FTypeCategorieRefus = TCRC_Refus;
  TypeInfoChar FIconeRefus;
  String FChaineRefus;
  String FChaineEmplacementCorrection;
};

// A generation context that a recipient keeps; the products derive their own.
class TContexteGeneration {
 public:
  virtual ~TContexteGeneration() = default;
};

// The base of the products' recipient objects: what an output may ask a recipient. The products'
// classes give the addresses, numbers, name and kinds; the kinds are their own enumerations.
class TDestinataire {
 public:
  TDestinataire() = default;
  virtual ~TDestinataire() = default;
  TDestinataire(const TDestinataire&) = delete;
  TDestinataire& operator=(const TDestinataire&) = delete;

  virtual void SetNumeroRessource(uint32_t AValeur) { FNumeroRessource = AValeur; }
  virtual bool AccepteLettre() const { return true; }
  virtual String EMail() const = 0;
  virtual bool AccepteEmail() const { return true; }
  virtual String TelSMSIndicatif() const = 0;
  virtual String TelSMSNumero() const = 0;
  virtual bool AccepteSMS() const = 0;
  virtual bool SMSAutoriseCaracteresSpeciaux() const { return true; }
  virtual bool AUnMotDePassePersonnalise() const { return false; }
  // Accepts SMS, with a dialling code and a number.
  virtual bool SMSValide() const;
  virtual String Nom() const = 0;
  virtual void DeterminerEtablissementLie() = 0;
  virtual bool EstUtilisateurConnecte() const { return false; }
  virtual bool EstCible() const { return false; }
  // True with the reasons when the recipient is refused; AParametre is the product's own.
  virtual bool EstDestinataireRefuse(int32_t AParametre,
                                     std::vector<TypeRefusDestinataire>& ARaisonsRefus) const;
  virtual int32_t GenreDestinataireMessageConverti() const = 0;
  virtual int32_t GenreIndividuConverti() const = 0;
  virtual String StrGenreDestinataire() const = 0;

  struct TypeInfosCible {
    String NomCible;
    String NomClasseCible;
    uint32_t NumeroEleveCible = 0;
  };
  // False with empty names and number 0 when the recipient is about nobody.
  virtual bool TryGetInfosCible(TypeInfosCible& AInfosCible) const;

  // True when the number's digits read as a number other than 0 and a dialling code is given.
  static bool EstNumeroDeTelephoneValide(StringView ATelIndicatif, StringView ATelNumero);

  uint32_t GetNumeroSupportType() const { return FNumeroSupportType; }
  void SetNumeroSupportType(uint32_t AValeur) { FNumeroSupportType = AValeur; }
  uint32_t GetNumeroRessource() const { return FNumeroRessource; }
  std::vector<std::unique_ptr<TContexteGeneration>>& ListContexte() { return FListContexte; }

 private:
  uint32_t FNumeroSupportType = 0;
  uint32_t FNumeroRessource = 0;
  std::vector<std::unique_ptr<TContexteGeneration>> FListContexte;
};
