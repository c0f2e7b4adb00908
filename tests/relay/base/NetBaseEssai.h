/*
 * Supplies small databases that tests can build in memory, in a plain and a transactional kind.
 * Both kinds create their network tables over an in-memory base, and take their file extension,
 * opening mode and formatter list from a customisation that logs some of the calls it gets. The
 * fixture ties these together; the tables and the customisation must exist before the database
 * object built on them.
 */
#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/NetBase.h"
#include "relay/base/NetBaseTrans.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/relay/base/NetXiContactEssai.h"

// A customisation that records its calls ("ouverture", "fermeture"...) and gives files the
// extension ".dat" and the mode GOF_LectureEcriture by default.
class TPersonnalisationEssai : public TImplemente<TObjetInterfacable, IPersonnalisationNetBase> {
 public:
  KZ_CLASSE(TPersonnalisationEssai, TObjetInterfacable)
  TPersonnalisationEssai() : TImplemente(true) {}

  IPtr<IContexteSerialisation> CreerContexteSerialisation(TNetBase&) override {
    // The context is created with a null argument, so it brings nothing of its own to the
    // serialisation.
    return CreerReference<TContexteSerialisation>(nullptr);
  }
  String ExtensionFichier(TNetBase&) override { return u".dat"; }
  // Replaces whatever the list held, leaving a single mode.
  void ModesOuvertureParDefaut(TNetBase&, std::vector<TypeModeOuvertureFichier>& AModes) override {
    AModes = {TypeModeOuvertureFichier::GOF_LectureEcriture};
  }
  IPtr<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples&, TNetBase&,
                                                IControleBase&) override {
    // These databases get no work session from their customisation.
    return nullptr;
  }
  void SurOuvertureBase(TNetBase&) override { Appels.push_back("ouverture"); }
  void SurFinLectureReplique(TNetBase&) override { Appels.push_back("fin replique"); }
  void SurDetachementBase(TNetBase&) override {}
  void SurFermetureBase(TNetBase&) override { Appels.push_back("fermeture"); }
  // The pointer leads into this object, so it is valid only as long as the customisation lives.
  const TListeNetFormatterClass* GetListeNetFormatterClass() override { return &Formats; }
  bool AccepteModifications(TNetBase&) override { return true; }
  void AvantPreparation(TNetBase&) override {}
  IPtr<IDebugNetBase> GetObservateurEcriture() override { return nullptr; }
  void SurVerrouillageMAJ(TNetBase&) override { Appels.push_back("verrouillage"); }

  // Must stay declared before Formats, whose initialiser uses it: members are initialised in
  // declaration order.
  IPtr<TEchangeurSecretEssai> Echangeur = CreerReference<TEchangeurSecretEssai>();
  TListeNetFormatterClass Formats{
      TNetDatabaseFormatter::Format(), {&TNetDatabaseFormatter::Format()}, Echangeur};
  std::vector<std::string> Appels;
};

// A kind's verdict that accepts every readable file the engine does not refuse.
inline int32_t AccepterLisible(int32_t AVerdict, int32_t ACode) {
  // Only the pair of verdict 0 and code 1 is changed, to 1. Verdict 0 with code 2 stays 0, and a
  // verdict other than 0 is returned as it came.
  return AVerdict == 0 && ACode == 1 ? 1 : AVerdict;
}

// A kind of database over the test tables: parents persisted from version 1, contacts from
// version 2, so that a base of version 1 keeps its contacts in memory only. It accepts every readable file.
class TNetBaseEssai : public TNetBase {
 public:
  KZ_CLASSE(TNetBaseEssai, TNetBase)
  using TNetBase::TNetBase;

  // Set by CreerTables and null until it has run.
  TNetXi* Parents = nullptr;
  TNetXi* Contacts = nullptr;
  // Counts the runs of CreerTables, so a test can tell whether the tables were created again.
  int TablesCreees = 0;

 protected:
  void CreerTables() override {
    ++TablesCreees;
    // The parents table is given the base's own GetBaseXi(), so it works on the tables passed when
    // the database was created.
    Parents = CreerTableNet<TNetXi, TXiParent>(TypeVersion{1}, u"Parents",
                                               ChoisirSerialisateur<TypeParentEssai>(nullptr),
                                               nullptr, false, TypeSensibiliteDonnees::SD_Normale,
                                               GetBaseXi());
    Contacts = CreerTableNet<TNetXiContactEssai, TXiContact>(TypeVersion{2}, u"Contacts", false);
  }
  int32_t VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage) override {
    // The inherited verdict comes first, so a refusal and its message are kept.
    return AccepterLisible(TNetBase::VerdictExamen(ACode, AVersion, AMessage), ACode);
  }
  // The copy is of the same class and shares the number, tables, customisation and application
  // information of this database. It differs by the added kOptionNetBaseCopieTravail bit, the
  // other options being carried over.
  TPossede<TNetBase> CreerCopieTravail() override {
    return CreerNetBase<TNetBaseEssai>(GetNumeroBase(), GetBaseXi(),
                                       GetOptions() | kOptionNetBaseCopieTravail,
                                       IPtr<IPersonnalisationNetBase>(GetPersonnalisation()),
                                       GetInformationApplication());
  }
};

// A transactional kind whose parents table is a TNetXiTrans.
class TNetBaseTransEssai : public TNetBaseTrans {
 public:
  KZ_CLASSE(TNetBaseTransEssai, TNetBaseTrans)
  using TNetBaseTrans::TNetBaseTrans;
  TNetXiTrans* Parents = nullptr;

 protected:
  // Only the parents are created here, with the same version and arguments as in TNetBaseEssai, so
  // this kind has no contacts table.
  void CreerTables() override {
    Parents = CreerTableNet<TNetXiTrans, TXiParent>(
        TypeVersion{1}, u"Parents", ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr, false,
        TypeSensibiliteDonnees::SD_Normale, GetBaseXi());
  }
  int32_t VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage) override {
    // Names TNetBase directly, so both test kinds start from the same base verdict.
    return AccepterLisible(TNetBase::VerdictExamen(ACode, AVersion, AMessage), ACode);
  }
};

// The version is the only thing a caller can vary; product, kind, platform and country are fixed.
inline IPtr<IInformationApplication> InformationApplicationEssai(TypeVersion AVersion = {2, 5}) {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
      std::move(AVersion), TypePlateforme::win64, TypePaysDistribution::FRANCE);
}

// The in-memory tables, their customisation and a database object of version AVersion.
struct TNetBaseFixture {
  // Base is built from Xi and Personnalisation, which are ready by then only because they are
  // declared before it.
  explicit TNetBaseFixture(TypeVersion AVersion = {2, 5})
      : Base(CreerNetBase<TNetBaseEssai>(0u, Xi.get(), 0u,
                                         IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
                                         InformationApplicationEssai(std::move(AVersion)))) {}

  // Creates the parent through the table's own persistence and not through Base->Parents. The
  // result is the article number, which is not the Ident.
  uint32_t AjouterParent(const char16_t* ANom) {
    TypeParentEssai parent{0, ANom};
    return Xi->Parent->GetPersistanceXi()->CreerArticle(&parent);
  }
  // Copies the names out in the order given by NumerosParIdent, so the result stays usable after
  // the tables change.
  std::vector<String> Parents() const {
    std::vector<String> noms;
    for (const uint32_t numero : Xi->Parent->NumerosParIdent())
      noms.push_back(static_cast<TypeParentEssai*>(Xi->Parent->ContenuNumero(numero))->Nom);
    return noms;
  }

  // Declared first and so destroyed last, after the database that works on it.
  TPossede<TBaseXiEssai> Xi = CreerBaseXiEssai();
  IPtr<TPersonnalisationEssai> Personnalisation = CreerReference<TPersonnalisationEssai>();
  TPossede<TNetBaseEssai> Base;
};
