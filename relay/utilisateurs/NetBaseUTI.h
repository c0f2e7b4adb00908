#pragma once

#include <array>
#include <cstdint>

#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Fichier/NetDonneeNotification.h"
#include "relay/base/Tables/ArticlesInitiaux.h"
#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

inline constexpr uint16_t kSignatureFichierProfils = 341;
inline constexpr char16_t kExtensionFichierProfils[] = u".profils";
inline constexpr char16_t kMessageBaseUtilisateursTropAncienne[] =
    u"La version de la base utilisateurs est trop ancienne.";
inline constexpr char16_t kMessageProduitProfils[] = u"Fichier profils avec mauvais nom de produit";

// The format of user-database files: the database format under signature 341 and product
// PKW_BASEUTILISATEUR, whose header is refused when its writer product is not one the database
// accepts (EExceptionLectureStream).
class TNetFormatterBaseUtilisateurs : public TNetDatabaseFormatter {
 public:
  KZ_CLASSE(TNetFormatterBaseUtilisateurs, TNetDatabaseFormatter)
  using TNetDatabaseFormatter::TNetDatabaseFormatter;

  static const TNetFormatterClass& Format();

  IPtr<IResultat> LireEnteteFichier(uint8_t AModeRenouvellement, bool AEnteteSeulement) override;
};

// The one format a user database writes and reads.
class TListeNetFormatterClassBaseUtilisateurs : public TListeNetFormatterClass {
 public:
  explicit TListeNetFormatterClassBaseUtilisateurs(TypeEchangeurSecret ASource)
      : TListeNetFormatterClass(TNetFormatterBaseUtilisateurs::Format(),
                                {&TNetFormatterBaseUtilisateurs::Format()}, std::move(ASource)) {}
};

// The initial-articles managers a user database registers, one per table class, in this order.
enum class TypeGestionnaireInitiauxUTI : uint8_t {
  ServeursDonnees,
  ServeursSecondaires,
  Utilisateurs,
  GroupesUtilisateurs,
  AffectationsUtilisateurs,
  PolitiquesSecurite
};
inline constexpr size_t kNombreGestionnairesInitiauxUTI = 6;

// The user database: a transactional database over TBaseXiUTI that writes version [14] once its
// product is set, reads files from version [6], takes files of its own product or of the accepted
// ones, and writes and reads the server states beside its image. Its tables are those of the
// table list (NetTablesUTI.h) persisted at the version in memory. One thread, as TNetBase.
class TNetBaseUTI : public TNetBaseTrans {
 public:
  KZ_CLASSE(TNetBaseUTI, TNetBaseTrans)

  static TypeVersion VersionBaseUtilisateurs() { return {14}; }
  static TypeVersion VersionMinimaleLisible() { return {6}; }

  // The open modes 1, no accepted product, and an interlocutor of roles 0x2000 as its own.
  TNetBaseUTI(uint32_t ANumeroBase, TBaseXiUTI* ABaseXi, uint32_t AOptions,
              IPtr<IPersonnalisationNetBase> APersonnalisation,
              IPtr<IInformationApplication> AInformationApplication);
  // Closes its own interlocutor, whose cycles hold it otherwise.
  ~TNetBaseUTI() override;

  // The version becomes [14]. AProduitsAcceptes: bit n accepts the product of ordinal n.
  void DefinirProduit(TypeProduitMorvane AProduit, uint32_t AProduitsAcceptes);
  // The database's product, or an ordinal up to 31 whose bit is set.
  bool ProduitAccepte(TypeProduitMorvane AProduit) const;
  // The server-state blocks of the data servers, then of the secondary servers.
  void EcrireEtatsServeurs(IFormatter& AFormateur);
  void LireEtatsServeurs(IFormatter& AFormateur);
  // Set before the tables are made; the base keeps the managers.
  void SetGestionnaireArticlesInitiaux(TypeGestionnaireInitiauxUTI AGenre,
                                       IPtr<IGestionnaireArticlesInitiaux> AGestionnaire);
  // Where the "NOTIFICATIONS" item runs its commands; it outlives the base. Without one the item
  // is not made.
  void SetEnvironnementNotification(IEnvironnementNotification* AEnvironnement) {
    FEnvironnementNotification = AEnvironnement;
  }
  // Takes the version another user database writes.
  void InitialiserDepuis(TNetBase& ABase) { FVersionUTI = ABase.VersionProgramme(); }

  TypeVersion VersionProgramme() override { return FVersionUTI; }
  // Files before [10] carry the legacy password-entry block, read and dropped.
  void LireParametres(IBinaryFormatter& AFormateur) override;
  TBaseXiUTI* BaseUTI() const { return FBaseUTI; }
  TypeProduitMorvane Produit() const { return FProduitUTI; }
  // The persisted table of a stored name, null when it is not persisted at this version.
  TNetXiBaseUtilisateurs* TableNet(StringView ANom) const;

  uint8_t ModesOuverture = 1;

 protected:
  void AffecterBaseXi(TBaseXi* ABaseXi) override;
  // Below [6]: kMessageBaseUtilisateursTropAncienne before any table is made.
  void CreerTables() override;
  // A new base is written by the product it was given, which its own reads then accept; the
  // format's product would be refused.
  void SurNouvelleBase() override;
  // Every examination is accepted but that of a file of a higher version.
  int32_t VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage) override;

 private:
  TBaseXiUTI* FBaseUTI = nullptr;
  IPtr<IInterlocuteur> FInterlocuteurPropre;
  TypeVersion FVersionUTI;
  TypeProduitMorvane FProduitUTI = TypeProduitMorvane::PKW_NONASSIGNE;
  uint32_t FProduitsAcceptes = 0;
  std::array<IPtr<IGestionnaireArticlesInitiaux>, kNombreGestionnairesInitiauxUTI>
      FGestionnairesInitiaux;
  IEnvironnementNotification* FEnvironnementNotification = nullptr;
};
