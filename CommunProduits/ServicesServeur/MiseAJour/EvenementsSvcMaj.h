#pragma once

// The events of the update service's journal. Each lives on the attributes of one journal entry
// ("metainfo" first, written by TFSSerialisationXml, then its own in the order of its row) and
// gives the entry's French text. One declaration table (EvenementsSvcMaj.cpp) describes all the
// classes: their attributes, field order, message and arguments; the classes below only name
// their row.

#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "CommunProduits/Application/EvenementJournal.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

enum TypeStatutRelancementServiceWindows : uint8_t {
  SRSW_Succes,
  SRSW_Echec,
  SRSW_Exception,
  SRSW_DemarrageLongEnCours,
};

enum TypeStatutEchecArretServiceWindows : uint8_t {
  SEASW_Echec,
  SEASW_Exception,
  SEASW_ArretLongEnCours,
};

// A status read from a name that its enumeration does not hold.
inline constexpr uint8_t kStatutHorsEnumeration = 0xFF;

enum class TypeGenreAttributEvenement : uint8_t {
  Texte,
  Entier,    // signed 32-bit
  Cardinal,  // unsigned 32-bit, read as signed 32-bit
  Booleen,
  StatutRelancement,  // TypeStatutRelancementServiceWindows
  StatutEchecArret,   // TypeStatutEchecArretServiceWindows
};

// A field's value, by kind: text, signed, unsigned, Boolean, status byte.
using TypeValeurChampEvenement = std::variant<String, int32_t, uint32_t, bool, uint8_t>;

struct TypeAttributEvenementSvcMaj {
  const char16_t* Nom = nullptr;
  TypeGenreAttributEvenement Genre = TypeGenreAttributEvenement::Texte;
  // A text that does not convert reads 0 instead of raising.
  bool ZeroSiIllisible = false;
};

// How the text is made: the message as loaded, the message formatted with the arguments, or one
// of the rules that choose the message by the fields.
enum class TypeRegleMessageEvenement : uint8_t {
  Fixe,
  Formate,
  RelancementServiceNT,
  EchecArretServiceNT,
  ChangementOptions,
  TelechargementLangue,
  CacheTelechargement,
  InstallationMajeure,
};

inline constexpr size_t kNbMaxAttributsEvenement = 5;
inline constexpr size_t kNbMaxArgumentsEvenement = 3;

struct TypeDeclarationEvenementSvcMaj {
  const char16_t* Classe;
  IPtr<IMetaInfoClasse> (*DeclarerMetaInfo)();
  // In writing (and reading) order; the unnamed entries are unused.
  std::array<TypeAttributEvenementSvcMaj, kNbMaxAttributsEvenement> Attributs;
  const TChaineRessource* Message;
  // The attributes that fill the placeholders, in argument order (Formate only).
  std::array<const char16_t*, kNbMaxArgumentsEvenement> Arguments;
  TypeRegleMessageEvenement Regle;
  // The attributes in field order, where it differs from the writing order.
  std::array<const char16_t*, kNbMaxAttributsEvenement> OrdreChamps{};

  size_t NbAttributs() const;
  // The position among the fields of the attribute at APosition.
  size_t PositionChamp(size_t APosition) const;
};

// Every event class, in the order of their registration.
std::span<const TypeDeclarationEvenementSvcMaj> DeclarationsEvenementsSvcMaj();

// The common body of the events: the fields of the row, in field order.
class TEvenementSvcMaj : public TImplemente<TObjetSerialisable, IEvenementJournal> {
 public:
  KZ_CLASSE(TEvenementSvcMaj, TObjetSerialisable)

  const TypeDeclarationEvenementSvcMaj& Declaration() const { return FDeclaration; }
  const std::vector<TypeValeurChampEvenement>& Champs() const { return FChamps; }
  // The field of the attribute AAttribut; EArgumentException when the row has none.
  TypeValeurChampEvenement& Champ(StringView AAttribut);
  const TypeValeurChampEvenement& Champ(StringView AAttribut) const;

  // The attributes in writing order. An error of the XML layer raises; attributes already set
  // stay.
  void EcrireDansXml(TNoeudXml AElement) override;
  // A missing attribute reads as empty text. A number or Boolean that does not convert raises
  // EConvertError; a status that names no value is kStatutHorsEnumeration.
  void LireDepuisXml(TNoeudXml AElement) override;
  // Empty when a status lies outside its enumeration or a rule's number is unknown.
  String GetMessage() override;

 protected:
  TEvenementSvcMaj(TCreationVirtuelle ACreation,
                   const TypeDeclarationEvenementSvcMaj& ADeclaration);

 private:
  String Argument(StringView AAttribut) const;
  String MessageSelonRegle();

  const TypeDeclarationEvenementSvcMaj& FDeclaration;
  std::vector<TypeValeurChampEvenement> FChamps;
};

// The row of the class named AClasse; EArgumentException when there is none.
const TypeDeclarationEvenementSvcMaj& DeclarationEvenementSvcMaj(StringView AClasse);

#define KZ_EVENEMENT_SVCMAJ(Nom)               \
 public:                                       \
  KZ_OBJET_SERIALISABLE(Nom, TEvenementSvcMaj) \
  explicit Nom(TCreationVirtuelle ACreation)   \
      : TEvenementSvcMaj(ACreation, DeclarationEvenementSvcMaj(u"" #Nom)) {}

// Versions and downloads
class TEvenementNouvelleVersion final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementNouvelleVersion)
};
class TEvenementMeillVers final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementMeillVers)
};
class TEvenementVersionExacte final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementVersionExacte)
};
class TEvenementTraceInfo final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementTraceInfo)
};
class TEvenementDebTel final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDebTel)
};
class TEvenementFinTele final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementFinTele)
};
class TEvenementErrTele final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrTele)
};
class TEvenementErreurTeleIna final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErreurTeleIna)
};
class TEvenementServeurOccupe final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementServeurOccupe)
};
class TEvenementPlaceDisponibleInsuffisante final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementPlaceDisponibleInsuffisante)
};
class TEvenementFichierNonSigne final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementFichierNonSigne)
};
class TEvenementTypeMimeInvalid final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementTypeMimeInvalid)
};
class TEvenementErrHttp final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrHttp)
};
class TEvenementRangeAbsent final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementRangeAbsent)
};
class TEvenementUtilisationCacheTelechargement final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementUtilisationCacheTelechargement)
};
class TEvenementTelechargementLangue final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementTelechargementLangue)
};
class TEvenementEffacTele final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementEffacTele)
};
// Installation
class TEvenementDemInst final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDemInst)
};
class TEvenementDemInstReEntrante final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDemInstReEntrante)
};
class TEvenementDebutInst final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDebutInst)
};
class TEvenementFinInstallation final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementFinInstallation)
};
class TEvenementInstChang final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementInstChang)
};
class TEvenementRefusArret final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementRefusArret)
};
class TEvenementErrImp final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrImp)
};
class TEvenementErrPre final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrPre)
};
class TEvenementErrInstCreatProc final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrInstCreatProc)
};
class TEvenementTimeOut final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementTimeOut)
};
class TEvenementClean final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementClean)
};
class TEvenementDossierInaccessible final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDossierInaccessible)
};
class TEvenementInstallationMajeure final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementInstallationMajeure)
};
// Windows services, processes and applications
class TEvenementStopNT final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementStopNT)
};
class TEvenementEchecServiceNT final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementEchecServiceNT)
  using TypeStatutEchecArretServiceWindows = ::TypeStatutEchecArretServiceWindows;
};
class TEvenementRelServNT final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementRelServNT)
};
class TEvenementRelanProc final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementRelanProc)
};
class TEvenementArretApp final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementArretApp)
};
class TEvenementKillProc final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementKillProc)
};
class TEvenementEchecKillProc final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementEchecKillProc)
};
class TEvenementPathProcessus final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementPathProcessus)
};
// Connection and communication
class TEvenementPertInter final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementPertInter)
};
class TEvenementInterOK final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementInterOK)
};
class TEvenementDegradationProtocole final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDegradationProtocole)
};
class TEvenementChangProx final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementChangProx)
};
class TEvenementErrConnecWinHttp final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttp)
  explicit TEvenementErrConnecWinHttp(int32_t ACodeErreur)
      : TEvenementErrConnecWinHttp(TCreationVirtuelle{true}) {
    Champ(u"codeErreur") = ACodeErreur;
  }
};
class TEvenementErrConnecWinHttpV2 final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttpV2)
};
class TEvenementErrSoapServeur final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrSoapServeur)
};
class TEvenementErrConnex final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrConnex)
};
class TEvenementErrNamedPipe final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrNamedPipe)
};
class TEvenementErrNamedPipeMess final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementErrNamedPipeMess)
};
// The update service and its settings
class TEvenementDemarrage final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementDemarrage)
};
class TEvenementFermeture final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementFermeture)
};
class TEvenementEnreProd final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementEnreProd)
};
class TEvenementEnreNouvInstProd final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementEnreNouvInstProd)
};
class TEvenementEnreMajProd final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementEnreMajProd)
};
class TEvenementChangOpt final : public TEvenementSvcMaj {
  KZ_EVENEMENT_SVCMAJ(TEvenementChangOpt)
};

#undef KZ_EVENEMENT_SVCMAJ

// The meta-information of every event class, in the table's order, so that a journal entry reads
// back into its class. A second call changes nothing.
void RecenserEvenementsSvcMaj();
