#include "CommunProduits/Objets/Modele/MetaInfo.h"

#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"
#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/KzFactoryGUID.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "tests/Support/Support.h"

namespace {

constexpr TGUID kGuidX{"{D1000000-0000-0000-0000-0000000000D1}"};
constexpr TGUID kGuidY{"{D2000000-0000-0000-0000-0000000000D2}"};

class TRacine : public TObject {
 public:
  KZ_CLASSE(TRacine, TObject)
};
class TIntermediaire : public TRacine {
 public:
  KZ_CLASSE(TIntermediaire, TRacine)
};
class TFeuille : public TIntermediaire {
 public:
  KZ_CLASSE(TFeuille, TIntermediaire)
};
// Same name as TFeuille, another class.
const TClasse kHomonyme{u"TFeuille", &TObject::Classe(), sizeof(TObject), __FILE__};

TEST(ListeMetaInfo, SameGuidGivesTheSameObjectAndIgnoresTheSecondName) {
  TListeMetaInfo liste;
  IPtr<IMetaInfo> premiere = liste.GetMetaInfo(kGuidX, u"Premier", {u"Alias"});
  IPtr<IMetaInfo> seconde = liste.GetMetaInfo(kGuidX, u"Second");
  EXPECT_EQ(premiere, seconde);
  EXPECT_EQ(seconde->GetNom(), u"Premier");
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"Second"));
  EXPECT_EQ(liste.GetMetaInfoParNom(u"aLiAs"), premiere) << "names ignore letter case";
  EXPECT_TRUE(Supports<ICacheGuid>(premiere)->GetGuidConnu());
}

TEST(ListeMetaInfo, AmbiguousNameAnswersNone) {
  TListeMetaInfo liste;
  liste.GetMetaInfo(kGuidX, u"Nom");
  EXPECT_TRUE(liste.GetMetaInfoParNom(u"NOM"));
  liste.GetMetaInfo(kGuidY, u"nom");
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"Nom"));
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"Inconnu"));
}

TEST(ListeMetaInfo, ClassChainIsCreatedOnceUpToTheRoot) {
  TListeMetaInfo liste;
  IPtr<IMetaInfoClasse> feuille = liste.GetMetaInfoClasse(&TFeuille::Classe());
  ASSERT_TRUE(feuille);
  EXPECT_EQ(feuille->GetNom(), u"TFEUILLE");
  IPtr<IMetaInfoClasse> intermediaire = feuille->GetParent();
  EXPECT_EQ(intermediaire->GetClasse(), &TIntermediaire::Classe());
  IPtr<IMetaInfoClasse> racine = intermediaire->GetParent();
  EXPECT_EQ(racine->GetClasse(), &TRacine::Classe());
  EXPECT_EQ(racine->GetParent()->GetClasse(), &TObject::Classe());
  EXPECT_FALSE(racine->GetParent()->GetParent());
  EXPECT_EQ(liste.GetMetaInfoClasse(&TFeuille::Classe()), feuille);
  EXPECT_EQ(liste.GetMetaInfoClasse(&TIntermediaire::Classe()), intermediaire);
  EXPECT_FALSE(liste.GetMetaInfoClasse(nullptr));

  IPtr<IMetaInfoClasse> homonyme = liste.GetMetaInfoClasse(&kHomonyme);
  EXPECT_NE(homonyme, feuille) << "same name, another class";
  EXPECT_FALSE(liste.GetMetaInfoParNom(u"TFeuille")) << "they share one name list";
}

class TInstanciateurProbe : public TCustomInstanciateur {
 public:
  KZ_CLASSE(TInstanciateurProbe, TCustomInstanciateur)
  TInstanciateurProbe(const TClasse* AClasse, bool ARien)
      : TCustomInstanciateur(AClasse), FRien(ARien) {}
  TObject* Instancier() override;

 private:
  bool FRien;
};

class TProduit : public TImplemente<TObjetInterfacable, IAvecMetaInfoClasse> {
 public:
  KZ_CLASSE(TProduit, TObjetInterfacable)
  TProduit() : TImplemente(true) {}
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {
    return TSingletonMetaInfo::GetMetaInfoClasse(&ClasseType());
  }
};

TObject* TInstanciateurProbe::Instancier() { return FRien ? nullptr : Creer<TProduit>(); }

TEST(SingletonMetaInfo, FactoryAttachedToAMetaInfoCreatesObjectsReadByName) {
  IPtr<IMetaInfo> meta = TSingletonMetaInfo::GetMetaInfo(kGuidX, u"Produit");
  auto fabrique = CreerReference<IAvecConteneur, TInstanciateurProbe>(&TProduit::Classe(), false);
  EXPECT_TRUE(meta->AjouterInterfaceDeleguee(IInstanciateur::IID, fabrique.get()));
  fabrique.Vider();

  IPtr<IInstanciateur> trouvee =
      Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(u"PRODUIT"));
  ASSERT_TRUE(trouvee);
  IPtr<IInterface> produit = trouvee->InstancierInterface();
  IPtr<IAvecMetaInfoClasse> avecMeta = Supports<IAvecMetaInfoClasse>(produit);
  ASSERT_TRUE(avecMeta);
  EXPECT_EQ(avecMeta->GetMetaInfoClasse()->GetNom(), u"TPRODUIT");
  trouvee.Vider();

  TSingletonMetaInfo::Finaliser();
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"Produit")) << "a new, empty registry";
}

TEST(SingletonMetaInfo, FactoryGivingNothingGivesNoInterface) {
  auto fabrique = CreerReference<IInstanciateur, TInstanciateurProbe>(&TProduit::Classe(), true);
  EXPECT_FALSE(fabrique->InstancierInterface());
}

class TObjetSimple : public TObject {
 public:
  KZ_CLASSE(TObjetSimple, TObject)
  explicit TObjetSimple(std::string& AJournal, char ANom) : FJournal(AJournal), FNom(ANom) {}
  ~TObjetSimple() override { FJournal += FNom; }

 private:
  std::string& FJournal;
  char FNom;
};
const TClasse kClasseA{u"TA", &TObject::Classe(), sizeof(TObject), __FILE__};
const TClasse kClasseB{u"TB", &TObject::Classe(), sizeof(TObject), __FILE__};
const TClasse kClasseC{u"TC", &TObject::Classe(), sizeof(TObject), __FILE__};

TEST(DictionnaireObjetParClasse, OwnedObjectsAreFreedLastRegisteredFirstAndOthersSurvive) {
  std::string journal;
  TObjetSimple nonPossede(journal, 'n');
  {
    TDictionnaireObjetParClasse dictionnaire(false);
    dictionnaire.EnregistrerObjet(kClasseA, new TObjetSimple(journal, 'a'), true);
    dictionnaire.EnregistrerObjet(kClasseB, &nonPossede, false);
    dictionnaire.EnregistrerObjet(kClasseC, new TObjetSimple(journal, 'c'), true);
    EXPECT_THROW(dictionnaire.EnregistrerObjet(kClasseB, &nonPossede, false), EListError);
    EXPECT_EQ(dictionnaire.Get_(kClasseB), &nonPossede);
  }
  EXPECT_EQ(journal, "ca");
}

TEST(DictionnaireObjetParClasse, MissingClassRaisesUnlessPermitted) {
  TDictionnaireObjetParClasse strict(false);
  EXPECT_RAISES_MESSAGE(strict.Get_(kClasseA), Exception, u"Classe non recensée TA");
  EXPECT_EQ(strict.Get_(kClasseA, true), nullptr);
  TDictionnaireObjetParClasse permissif(true);
  EXPECT_EQ(permissif.Get_(kClasseA), nullptr);
}

TEST(DictionnaireObjetParClasse, DeregisteringFreesOnlyWhenOwnedAndAsked) {
  std::string journal;
  TDictionnaireObjetParClasse dictionnaire(false);
  auto* garde = new TObjetSimple(journal, 'g');
  dictionnaire.EnregistrerObjet(kClasseA, garde, true);
  dictionnaire.EnregistrerObjet(kClasseB, new TObjetSimple(journal, 'b'), true);
  dictionnaire.DeEnregistrerObjet(kClasseA, false);
  dictionnaire.DeEnregistrerObjet(kClasseB, true);
  dictionnaire.DeEnregistrerObjet(kClasseC, true);
  EXPECT_EQ(journal, "b");
  dictionnaire.Vider();
  EXPECT_EQ(journal, "b") << "no longer owned";
  delete garde;
}

TEST(KzFactoryGUID, CreatesDistinctRegistryTexts) {
  const String a = TKzFactoryGUID::CreateGUID();
  EXPECT_EQ(a.size(), 38u);
  EXPECT_TRUE(TGUID::Analyser(a).has_value());
  EXPECT_EQ(a, TGUID::Analyser(a)->Texte()) << "upper-case";
  EXPECT_NE(a, TKzFactoryGUID::CreateGUID());
}

}  // namespace
