/*
 * Checks how a typed list content and the Xi adapter that holds its rows work together. The
 * content finds its special fields by name in a described record, and the adapter passes its
 * questions about rows on to the content. A recording content gives fixed answers and notes each
 * call, so a test sees both the routing and the way an answer comes back. The tests that route
 * calls declare the fields on both objects, attach the content with SetContenu and then add rows,
 * whose returned numbers identify them in later calls.
 */
#include "CommunProduits/Affichage/Listes/TableAffListeSelec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TypeServeurSelec {
  String nom;
  uint32_t pere = 0;
  bool deploye = false;
  bool visible = false;
  String ref;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeServeurSelec, KZ_CHAMP(nom), KZ_CHAMP(pere), KZ_CHAMP(deploye),
                          KZ_CHAMP(visible), KZ_CHAMP(ref), KZ_CHAMP(rang))

// No parent; a deployed field that is not Boolean; a Cardinal reference.
struct TypePlatSelec {
  int32_t deploye = 0;
  uint32_t ref = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypePlatSelec, KZ_CHAMP(deploye), KZ_CHAMP(ref))

// Records every row question it is asked.
template <class T>
class TTableAffEnregistreuse : public TTableAff<T> {
 public:
  // Names of the calls in the order received. Adding a row can leave entries here, so a test
  // clears it before the part it wants to check.
  std::vector<std::string> Appels;

  bool EstVisible(uint32_t) override { return Noter("EstVisible", false); }
  // 7 is not what comparing a row with itself would give, so finding it in a result proves that
  // the answer came from here.
  int32_t Comparer(const void*, const void*) override { return Noter("Comparer", 7); }
  bool Accepter(const void*) override { return Noter("Accepter", false); }
  bool EstDeployable(uint32_t, const void*) override { return Noter("EstDeployable", true); }
  void ApresDeploiement(uint32_t, const void*, bool) override { Noter("ApresDeploiement", 0); }
  bool GetInfoCumul(uint32_t, TypeInfoCumul& AInfos) override {
    // 4 here and 5 in GetInfoCumulContenu tell apart which of the two methods filled the
    // structure.
    AInfos.FLevel = 4;
    return Noter("GetInfoCumul", true);
  }
  void GetInfoCumulContenu(TypeInfoCumul& AInfos, uint32_t, const void*) override {
    AInfos.FLevel = 5;
    Noter("GetInfoCumulContenu", 0);
  }
  bool ToutEstDeploye() override { return Noter("ToutEstDeploye", true); }
  bool ToutDeployer(bool) override { return Noter("ToutDeployer", true); }

 private:
  // R is deduced from the answer, so one helper serves the bool and int32_t questions. The void
  // methods pass 0 and drop the result.
  template <class R>
  R Noter(const char* AAppel, R AReponse) {
    Appels.emplace_back(AAppel);
    return AReponse;
  }
};

template <class T>
struct TTableSelecEssai {
  TXiTableAffListeSelec<T>* FXi = Creer<TXiTableAffListeSelec<T>>();
  TTableAffEnregistreuse<T> FContenu;
  // The destructor body runs before the members are destroyed, so the adapter is freed while the
  // content it may point to still exists.
  ~TTableSelecEssai() { Detruire(FXi); }
};

TEST(TableAffListeSelec, ChampsDeclaresSelonLeurType) {
  TTableSelecEssai<TypeServeurSelec> arbre;
  arbre.FContenu.DeclarerChamps(u"deploye", u"ref", false, u"pere", u"visible", arbre.FXi);
  EXPECT_NE(arbre.FContenu.FChampDeploiement, nullptr);
  EXPECT_NE(arbre.FContenu.FChampRef, nullptr);  // any type
  EXPECT_NE(arbre.FContenu.FChampParent, nullptr);
  EXPECT_NE(arbre.FContenu.FChampVisible, nullptr);
  TypeServeurSelec serveur;
  serveur.pere = 12;
  serveur.deploye = true;
  EXPECT_EQ(arbre.FContenu.GetNumeroParent(&serveur), 12u);
  EXPECT_TRUE(arbre.FContenu.EstDeploye(&serveur));
  // A reference of another type reads 0 and takes no write.
  arbre.FContenu.SetNumeroArticle(&serveur, 3);
  EXPECT_EQ(arbre.FContenu.GetNumeroArticle(&serveur), 0u);
  // A second declaration replaces the first. With true, the String reference that false accepted
  // is refused, and a name absent from the record leaves a null field instead of keeping the
  // earlier one.
  arbre.FContenu.DeclarerChamps(u"deploye", u"ref", true, u"inconnu", u"", arbre.FXi);
  EXPECT_EQ(arbre.FContenu.FChampRef, nullptr);
  EXPECT_EQ(arbre.FContenu.FChampParent, nullptr);
  EXPECT_EQ(arbre.FContenu.FChampVisible, nullptr);

  TTableSelecEssai<TypePlatSelec> plat;
  plat.FContenu.DeclarerChamps(u"deploye", u"ref", false, u"pere", u"", plat.FXi);
  // The field exists but is an int32_t, so it is not kept, and the value 1 below still reads as
  // not deployed. The uint32_t reference is kept, so the 9 written to it reads back.
  EXPECT_EQ(plat.FContenu.FChampDeploiement, nullptr);
  TypePlatSelec ligne;
  ligne.deploye = 1;
  EXPECT_FALSE(plat.FContenu.EstDeploye(&ligne));
  EXPECT_EQ(plat.FContenu.GetNumeroParent(&ligne), 0u);
  plat.FContenu.SetNumeroArticle(&ligne, 9);
  EXPECT_EQ(plat.FContenu.GetNumeroArticle(&ligne), 9u);
}

TEST(TableAffListeSelec, ChaqueQuestionDeLigneVaAuContenu) {
  TTableSelecEssai<TypeServeurSelec> table;
  table.FXi->DeclarerChampsArborescence(u"pere", u"", u"", u"deploye", u"rang", u"visible");
  table.FContenu.DeclarerChamps(u"deploye", u"ref", false, u"pere", u"visible", table.FXi);
  table.FXi->SetContenu(&table.FContenu);
  TypeServeurSelec serveur;
  const uint32_t numero = table.FXi->AjouterArticle(&serveur);
  table.FContenu.Appels.clear();

  TXiTableAffListeSelec_& xi = *table.FXi;
  EXPECT_FALSE(xi.EstVisible(numero));
  EXPECT_FALSE(xi.FiltreLigne(&serveur));
  int resultat = 0;
  // The return value only says that the comparison was handled; the order itself comes back
  // through the last argument.
  EXPECT_TRUE(xi.ComparerColonne(&serveur, &serveur, 0, resultat));
  EXPECT_EQ(resultat, 7);
  EXPECT_TRUE(xi.EstDeployable(numero, &serveur));
  xi.ApresDeploiement(numero, &serveur, true);
  TypeInfoCumul infos;
  EXPECT_TRUE(xi.GetInfosCumul(numero, infos));
  EXPECT_EQ(infos.FLevel, 4);
  xi.RemplirInfosCumul(infos, numero, &serveur);
  EXPECT_EQ(infos.FLevel, 5);
  // Both outputs start with the opposite of what is expected, so false and an empty list can only
  // come from DeployerTout writing them.
  bool selectionDonnee = true;
  std::vector<uint32_t> rangs{1};
  EXPECT_TRUE(xi.DeployerTout(true, selectionDonnee, rangs));
  EXPECT_FALSE(selectionDonnee);
  EXPECT_TRUE(rangs.empty());
  EXPECT_TRUE(xi.EstToutDeploye());
  EXPECT_EQ(table.FContenu.Appels,
            (std::vector<std::string>{"EstVisible", "Accepter", "Comparer", "EstDeployable",
                                      "ApresDeploiement", "GetInfoCumul", "GetInfoCumulContenu",
                                      "ToutDeployer", "ToutEstDeploye"}));
}

TEST(TableAffListeSelec, ViderMarqueLaTableMemeVide) {
  TTableSelecEssai<TypePlatSelec> table;
  table.FXi->Vider();
  EXPECT_TRUE(table.FXi->FVidee);
  // Reset by hand, so that the last check proves the second Vider sets the flag again, this time
  // with a row present.
  table.FXi->FVidee = false;
  const TypePlatSelec ligneVide;
  table.FXi->AjouterArticle(&ligneVide);
  table.FXi->Vider();
  EXPECT_TRUE(table.FXi->FVidee);
}

TEST(TableAffListeSelec, InfoCumulDesOptionsDAffichage) {
  // A content that leaves deployability to the adapter's deployable field (none here: false).
  struct TTableAffBase : TTableAff<TypeServeurSelec> {
    bool EstDeployable(uint32_t, const void*) override { return FDeployable; }
    bool FDeployable = true;
  };
  TXiTableAffListeSelec<TypeServeurSelec>* xi = Creer<TXiTableAffListeSelec<TypeServeurSelec>>();
  TTableAffBase contenu;
  xi->DeclarerChampsArborescence(u"pere", u"", u"", u"deploye", u"rang", u"visible");
  contenu.DeclarerChamps(u"deploye", u"ref", false, u"pere", u"visible", xi);
  xi->SetContenu(&contenu);
  TypeServeurSelec pere;
  const uint32_t numeroPere = xi->AjouterArticle(&pere);
  TypeServeurSelec fils;
  // The link is the number returned by AjouterArticle, so the parent has to be added before its
  // child can refer to it.
  fils.pere = numeroPere;
  const uint32_t numeroFils = xi->AjouterArticle(&fils);

  TypeOptionsAffichageCumul options;
  options.Initialiser();
  options.FNiveauMax = 1;
  options.FEstDeploye = false;
  options.FGenreCumul = dcTitre;
  TypeInfoCumul infos;
  RemplirInfoCumul(xi, infos, numeroPere, &pere, options);
  EXPECT_EQ(infos.FLevel, 1);
  // The level maximum comes back one higher than the option: FNiveauMax 1 gives FLevelMax 2.
  EXPECT_EQ(infos.FLevelMax, 2);
  EXPECT_FALSE(infos.FEstDeploye);
  EXPECT_EQ(infos.DessinCumul, dcTitre);
  EXPECT_EQ(infos.OptionsCumul, TypeOptionsCumul{ocDeployable});

  // ocDeployable needs both the content's consent and at least one child, while ocSelectionnable
  // follows its option alone.
  const struct {
    uint32_t numero;
    bool deployable;
    bool selectionnable;
    TypeOptionsCumul attendues;
  } cas[] = {
      {numeroPere, false, false, {}},
      {numeroFils, true, false, {}},  // no children
      {numeroFils, true, true, {ocSelectionnable}},
      {numeroPere, true, true, {ocDeployable, ocSelectionnable}},
  };
  for (const auto& c : cas) {
    contenu.FDeployable = c.deployable;
    options.FEstSelectionnable = c.selectionnable;
    options.FEstDeploye = true;
    options.FNiveau = 1;
    options.FNiveauMax = 3;
    // The parent's record is passed even for the child's number, so the differing results follow
    // from the number and not from the record.
    RemplirInfoCumul(xi, infos, c.numero, &pere, options);
    EXPECT_EQ(infos.OptionsCumul, c.attendues) << c.numero << c.deployable;
    // The deployed state asked for in the options is kept only for the row with a child. The first
    // case shows that it does not depend on the content's consent: the parent is refused
    // deployment and still reports true.
    EXPECT_EQ(infos.FEstDeploye, c.numero == numeroPere);
  }
  // The adapter is freed by hand while the content, a local declared after it, is still alive.
  Detruire(xi);
}

}  // namespace
