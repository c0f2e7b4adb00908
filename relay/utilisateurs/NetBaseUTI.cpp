/*
 * Implements the user database and the format of its files. The format object creates the
 * formatter, whose header reading asks the database, through ProduitAccepte, whether the file's
 * product may be read. The database creates its persisted tables according to the version in
 * memory, then registers the initial-articles managers it was given, so those must be set
 * beforehand. DefinirProduit supplies the product and the version that header checks, new bases
 * and VersionProgramme rely on later. Server states are written and read by two loops that must
 * keep the same table order.
 */
#include "relay/utilisateurs/NetBaseUTI.h"

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/utilisateurs/NetServeurs.h"
#include "relay/utilisateurs/NetTablesUTI.h"
#include "relay/utilisateurs/ParametresSaisieMotsDePasseAvantV10.h"

namespace {

// Holds no state, so the single constant below serves every caller of Format().
class TFormatBaseUtilisateurs final : public TNetFormatterClass {
 public:
  uint16_t SignatureFichier() const override { return kSignatureFichierProfils; }
  TypeProduitMorvane ProduitFormat() const override {
    return TypeProduitMorvane::PKW_BASEUTILISATEUR;
  }
  TPossede<TNetFormatter> Creer(TFluxFormateur AFlux, IInfosNetBase* AInfos,
                                TypeEchangeurSecret AEchangeur) const override {
    return CreerPossede<TNetFormatterBaseUtilisateurs>(*this, std::move(AFlux), AInfos,
                                                       std::move(AEchangeur));
  }
};
const TFormatBaseUtilisateurs KFormatBaseUtilisateurs;

// The version from which the legacy password-entry block is no longer written.
const TypeVersion& VersionSansParametresSaisie() {
  // Built on the first call, so it does not depend on the initialisation order of other static
  // objects.
  static const TypeVersion version{10};
  return version;
}

// The class of each initial-articles manager, in TypeGestionnaireInitiauxUTI's order.
const std::array<const TClasse*, kNombreGestionnairesInitiauxUTI>& ClassesGestionnairesInitiaux() {
  // Position i here is paired with FGestionnairesInitiaux[i] in CreerTables: ServeursSecondaires
  // is 1, so its manager goes to TXiServeurSecondaire. A missing entry would leave a null pointer
  // that CreerTables dereferences.
  static const std::array<const TClasse*, kNombreGestionnairesInitiauxUTI> classes{
      &TXiServeurDonnees::Classe(),
      &TXiServeurSecondaire::Classe(),
      &TXiUtilisateur::Classe(),
      &TXiGroupeUtilisateurs::Classe(),
      &TXiAffectationUtilisateur::Classe(),
      &TXiPolitiqueSecurite::Classe()};
  return classes;
}

}  // namespace

const TNetFormatterClass& TNetFormatterBaseUtilisateurs::Format() {
  return KFormatBaseUtilisateurs;
}

IPtr<IResultat> TNetFormatterBaseUtilisateurs::LireEnteteFichier(uint8_t AModeRenouvellement,
                                                                 bool AEnteteSeulement) {
  IPtr<IResultat> resultat =
      TNetDatabaseFormatter::LireEnteteFichier(AModeRenouvellement, AEnteteSeulement);
  // A header-only reading, or one without a database, returns here, so the product of the file is
  // not checked in these cases.
  if (AEnteteSeulement || !InfosOuNul()) return resultat;
  // A database of another class gives null and is refused with the same message as a wrong
  // product.
  const auto* base = dynamic_cast<const TNetBaseUTI*>(InfosOuNul());
  if (!base || !base->ProduitAccepte(ProduitLu()))
    throw EExceptionLectureStream(CreerReference<IErreur, TErreur>(kMessageProduitProfils));
  return resultat;
}

TNetBaseUTI::TNetBaseUTI(uint32_t ANumeroBase, TBaseXiUTI* ABaseXi, uint32_t AOptions,
                         IPtr<IPersonnalisationNetBase> APersonnalisation,
                         IPtr<IInformationApplication> AInformationApplication)
    : TNetBaseTrans(ANumeroBase, ABaseXi, AOptions, std::move(APersonnalisation),
                    std::move(AInformationApplication)),
      FBaseUTI(ABaseXi) {
  TypeOptionsInterlocuteur options;
  options.Roles = 0x2000;
  // The member keeps a reference to this interlocutor so that the destructor can close it.
  FInterlocuteurPropre = CreerReference<IInterlocuteur, TInterlocuteur>(options);
  AffecterInterlocuteur(FInterlocuteurPropre);
}

TNetBaseUTI::~TNetBaseUTI() { FInterlocuteurPropre->Fermer(); }

void TNetBaseUTI::DefinirProduit(TypeProduitMorvane AProduit, uint32_t AProduitsAcceptes) {
  FVersionUTI = VersionBaseUtilisateurs();
  FProduitUTI = AProduit;
  FProduitsAcceptes = AProduitsAcceptes;
}

void TNetBaseUTI::SurNouvelleBase() {
  TNetBaseTrans::SurNouvelleBase();
  // Runs after the base class so that this product has the last word; when none was defined,
  // whatever the base class set remains.
  if (FProduitUTI != TypeProduitMorvane::PKW_NONASSIGNE) SetProduit(FProduitUTI);
}

bool TNetBaseUTI::ProduitAccepte(TypeProduitMorvane AProduit) const {
  const auto ordinal = static_cast<uint32_t>(AProduit);
  // With a mask of 0x12, ordinals 1 and 4 are accepted. The test on 31 comes first because
  // shifting a 32-bit value by 32 or more is undefined; a higher ordinal passes only as the
  // database's own product.
  return AProduit == FProduitUTI || (ordinal <= 31 && ((FProduitsAcceptes >> ordinal) & 1));
}

void TNetBaseUTI::EcrireEtatsServeurs(IFormatter& AFormateur) {
  // LireEtatsServeurs must visit the tables in this same order. A missing second table throws
  // after the first block has already been written.
  for (const char16_t* nom : {u"ServeurDonnees", u"ServeurSecondaire"}) {
    TNetXiBaseUtilisateurs* table = TableNet(nom);
    if (!table)
      throw EExceptionNet(CreerReference<IErreur, TErreur>(u"Table absente : " + String(nom)));
    table->EcrireEtats(AFormateur);
  }
}

void TNetBaseUTI::LireEtatsServeurs(IFormatter& AFormateur) {
  for (const char16_t* nom : {u"ServeurDonnees", u"ServeurSecondaire"}) {
    TNetXiBaseUtilisateurs* table = TableNet(nom);
    if (!table)
      throw EExceptionNet(CreerReference<IErreur, TErreur>(u"Table absente : " + String(nom)));
    table->LireEtats(AFormateur);
  }
}

void TNetBaseUTI::SetGestionnaireArticlesInitiaux(
    TypeGestionnaireInitiauxUTI AGenre, IPtr<IGestionnaireArticlesInitiaux> AGestionnaire) {
  // Replaces any earlier manager of this kind; at() throws std::out_of_range for a value outside
  // the enumeration.
  FGestionnairesInitiaux.at(static_cast<size_t>(AGenre)) = std::move(AGestionnaire);
}

TNetXiBaseUtilisateurs* TNetBaseUTI::TableNet(StringView ANom) const {
  // The first table with this name decides. Null therefore means either no such table or one that
  // is not a TNetXiBaseUtilisateurs.
  for (const IPtr<TNetXi>& table : Tables())
    if (table->GetNomDonnee() == ANom) return dynamic_cast<TNetXiBaseUtilisateurs*>(table.get());
  return nullptr;
}

void TNetBaseUTI::AffecterBaseXi(TBaseXi* ABaseXi) {
  TNetBaseTrans::AffecterBaseXi(ABaseXi);
  // The cast is to a reference, so a base of another class throws std::bad_cast, while a null base
  // simply clears the pointer.
  FBaseUTI = ABaseXi ? &dynamic_cast<TBaseXiUTI&>(*ABaseXi) : nullptr;
}

void TNetBaseUTI::CreerTables() {
  TNetBaseTrans::CreerTables();
  // Version [6] itself passes; [5] throws here.
  if (TypeVersion::Comparer(GetVersion(), VersionMinimaleLisible()) < 0)
    throw Exception(kMessageBaseUtilisateursTropAncienne);
  for (const TypeTableNetUTI& table : TablesNetUTI())
    InstancierTableNetUTI(*this, table, GetVersion());
  if (FEnvironnementNotification)
    AjouterDonnee(CreerReference<TCustomNetDonnee, TNetDonneeNotification>(
        static_cast<IInfosNetBase*>(this), *FEnvironnementNotification));
  // Without an in-memory base the persisted tables still exist, but there is nowhere to register
  // the managers.
  if (!FBaseUTI) return;
  // Empty slots are skipped, so a kind without a manager is allowed.
  for (size_t i = 0; i < kNombreGestionnairesInitiauxUTI; ++i)
    if (FGestionnairesInitiaux[i])
      FBaseUTI->AjouterGestionnaireArticlesInitiaux(*ClassesGestionnairesInitiaux()[i],
                                                    FGestionnairesInitiaux[i]);
}

int32_t TNetBaseUTI::VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage) {
  const int32_t verdict = TNetBaseTrans::VerdictExamen(ACode, AVersion, AMessage);
  // A zero verdict of the base class becomes 1; any other verdict goes through unchanged, with the
  // message as the base class left it.
  return verdict != 0 ? verdict : 1;
}

void TNetBaseUTI::LireParametres(IBinaryFormatter& AFormateur) {
  TNetBaseTrans::LireParametres(AFormateur);
  // A file at [10] stops here, while one at [9] goes on to the old block. That block must still be
  // consumed although its content is dropped, or the next reading would start inside it.
  if (TypeVersion::Comparer(GetVersion(), VersionSansParametresSaisie()) >= 0) return;
  TNetParametresSaisieMotsDePasseAvantV10 lecteur(*this);
  lecteur.LireParametres(AFormateur);
}
