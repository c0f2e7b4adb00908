/*
 * Declares the security policy record, the enumerations it uses and the table that stores it. The
 * base class supplies the table's description, with its one view; the derived class adds the
 * lookups by kind of person. The two-factor modes also serve the per-user data in
 * SecretAuthentification.h.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"
#include "relay/utilisateurs/TableUTI.h"

// The values are implicit and follow the order of the lines, so GIAU_Eleve is 4. A name inserted
// in the middle would shift those after it; the description below lists the same names in the same
// order.
enum TypeGenreIndividuAuthentifiable : uint8_t {
  GIAU_Indefini,
  GIAU_Administratif,
  GIAU_Professeur,
  GIAU_Personnel,
  GIAU_Eleve,
  GIAU_Responsable,
  GIAU_MaitreDeStage,
  GIAU_Contact,
  GIAU_Appariteur,
  GIAU_InspecteurPedagogique
};
KZ_DECRIRE_ENUMERATION(TypeGenreIndividuAuthentifiable, GIAU_Indefini, GIAU_Administratif,
                       GIAU_Professeur, GIAU_Personnel, GIAU_Eleve, GIAU_Responsable,
                       GIAU_MaitreDeStage, GIAU_Contact, GIAU_Appariteur,
                       GIAU_InspecteurPedagogique)

enum TypePolitiqueChangementMotDePassePerime : uint8_t {
  PCMPP_Aucune,
  // Occupies value 1, which keeps PCMPP_ForcerChangement at 2; taking the line out would renumber
  // it.
  PCMPP_SUPPRIME,
  PCMPP_ForcerChangement
};
KZ_DECRIRE_ENUMERATION(TypePolitiqueChangementMotDePassePerime, PCMPP_Aucune, PCMPP_SUPPRIME,
                       PCMPP_ForcerChangement)

enum TypeModeGestionDoubleAuthentification : uint8_t {
  // Being zero, this is also what a value-initialised mode holds, and the explicit default of a
  // user's own Mode.
  MGDA_PasEncoreChoisi,
  MGDA_Inactive,
  MGDA_NotificationSeulement,
  MGDA_SaisieCodePIN
};
KZ_DECRIRE_ENUMERATION(TypeModeGestionDoubleAuthentification, MGDA_PasEncoreChoisi, MGDA_Inactive,
                       MGDA_NotificationSeulement, MGDA_SaisieCodePIN)
using TypeModesGestionDoubleAuthentification = TEnsembleDe<TypeModeGestionDoubleAuthentification>;

// One policy per kind of authenticable person.
struct TypePolitiqueSecurite {
  uint32_t Ident = 0;
  // The key of the table's unique view, hence the one field NumeroPolitique fills before
  // searching.
  TypeGenreIndividuAuthentifiable GenreIndividuAuthentifiable = GIAU_Indefini;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsGenerationMotDePasse;
  TDateTime DateModificationComplexiteMotDePasse;
  bool AutoriserReInitialisationMotDePasse = false;
  int32_t DureeMaximumMotDePasse = 0;
  TypePolitiqueChangementMotDePassePerime PolitiqueChangementMotDePassePerime = PCMPP_Aucune;
  bool ActiverEnvoiCodePINParSMS = false;
  bool AutoriseChoixStrategieDoubleAuth = false;
  // A set, so a policy can hold several modes at once, whereas a user's
  // TypeGestionDoubleAuthentification holds a single one.
  TypeModesGestionDoubleAuthentification ModesDoubleAuthentification;
  bool AutoriserReInitialisationCodePIN = false;
};
// The fields are described in the order of their declaration, so a field added to the structure
// needs its entry here too.
KZ_DECRIRE_ENREGISTREMENT(
    TypePolitiqueSecurite, KZ_CHAMP(Ident), KZ_CHAMP(GenreIndividuAuthentifiable),
    KZ_CHAMP(TailleMinMotDePasse), KZ_CHAMP(OptionsGenerationMotDePasse),
    KZ_CHAMP(DateModificationComplexiteMotDePasse), KZ_CHAMP(AutoriserReInitialisationMotDePasse),
    KZ_CHAMP(DureeMaximumMotDePasse), KZ_CHAMP(PolitiqueChangementMotDePassePerime),
    KZ_CHAMP(ActiverEnvoiCodePINParSMS), KZ_CHAMP(AutoriseChoixStrategieDoubleAuth),
    KZ_CHAMP(ModesDoubleAuthentification), KZ_CHAMP(AutoriserReInitialisationCodePIN))

// One view, unique, on the kind of person.
class TXiPolitiqueSecurite_Base : public TXiTableUTI<TypePolitiqueSecurite> {
 public:
  KZ_CLASSE(TXiPolitiqueSecurite_Base, TXiTableUTI<TypePolitiqueSecurite>)

  TXiPolitiqueSecurite_Base();

  // One description shared by all instances, built on the first call; the constructor hands it to
  // the base table.
  static const TypeDescriptionTableUTI& DescriptionTable();
};

class TXiPolitiqueSecurite : public TXiPolitiqueSecurite_Base {
 public:
  KZ_CLASSE(TXiPolitiqueSecurite, TXiPolitiqueSecurite_Base)

  // 0 when the kind has no policy.
  uint32_t NumeroPolitique(TypeGenreIndividuAuthentifiable AGenre);
  // EExceptionArticleInexistant (this table, number 0) when the kind has no policy.
  TypePolitiqueSecurite GetPolitique(TypeGenreIndividuAuthentifiable AGenre);
};
