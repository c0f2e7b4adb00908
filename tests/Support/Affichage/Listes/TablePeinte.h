#pragma once

#include <functional>
#include <utility>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"

// A small Xi table a grid shows in the painting tests: each article a text and a number under a
// parent; an article marked cumul is a group line of level (depth + 1) out of NiveauMax, drawn as
// DessinCumul. Shown in insertion order.
struct TypeLignePeinte {
  String texte;
  int32_t nombre = 0;
  uint32_t parent = 0;
  bool cumul = false;
  bool deployable = false;
  bool deploye = false;
  bool visible = false;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeLignePeinte, KZ_CHAMP(texte), KZ_CHAMP(nombre), KZ_CHAMP(parent),
                          KZ_CHAMP(cumul), KZ_CHAMP(deployable), KZ_CHAMP(deploye),
                          KZ_CHAMP(visible), KZ_CHAMP(rang))

class TTablePeinte final : public TXiTableAffListe<TypeLignePeinte> {
 public:
  int32_t NiveauMax = 3;
  TypeDessinCumul DessinCumul = dcLigne;
  // The buttons of every group line.
  std::vector<TypeBoutonCumul> BoutonsCumul;

  TTablePeinte() {
    DeclarerChampsArborescence(u"parent", u"cumul", u"deployable", u"deploye", u"rang", u"visible");
  }
  // A shown article; a group line is deployed.
  uint32_t Ajouter(StringView ATexte, int32_t ANombre = 0, uint32_t AParent = 0,
                   bool ACumul = false) {
    TypeLignePeinte ligne;
    ligne.texte = String(ATexte);
    ligne.nombre = ANombre;
    ligne.parent = AParent;
    ligne.cumul = ligne.deployable = ligne.deploye = ACumul;
    return AjouterArticle(ligne);
  }
  // After the articles are added: the display order.
  void Afficher() {
    RecalculerVisibles();
    Retrier();
  }
  bool ComparerColonneT(const TypeLignePeinte&, const TypeLignePeinte&, int32_t, int&) override {
    return false;
  }
  void RemplirInfosCumul(TypeInfoCumul& ACumul, uint32_t ANumero, const void*) override {
    int32_t niveau = 1;
    for (uint32_t pere = Contenu(ANumero)->parent; pere; pere = Contenu(pere)->parent) ++niveau;
    ACumul = TypeInfoCumul::CreateLevel(Contenu(ANumero)->deploye, niveau, NiveauMax, DessinCumul);
    ACumul.Texte = Contenu(ANumero)->texte;
    ACumul.AvecCouleurs = true;
    ACumul.BoutonsCumul = BoutonsCumul;
  }

 protected:
  ~TTablePeinte() override = default;
};

// A column whose cells come from a function of the article; without one it fills nothing.
class TColonneFonction final : public TInfoColonne {
 public:
  using TRemplir = std::function<bool(uint32_t ANumero, TypeInfosCell& AInfo)>;
  TColonneFonction(StringView ANom, int32_t ALargeur, TRemplir ARemplir)
      : TInfoColonne(ANom, ALargeur, u""), FRemplir(std::move(ARemplir)) {
    SetTitres(ANom, ANom);
  }
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    return FRemplir && FRemplir(ANumero, AInfo);
  }
  // The cells of the host's right column or bottom rows, when given.
  std::function<bool(uint32_t ANumero, TypeFixedCellKind AKind, int32_t AIndex,
                     TypeInfosCell& AInfo)>
      RemplirFixe;
  bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind AKind, int32_t AIndex,
                         TListQovDrawState&, TypeInfosCell& AInfo) override {
    return RemplirFixe && RemplirFixe(ANumero, AKind, AIndex, AInfo);
  }
  // The column's own drawing of a cell it gives no record for.
  std::function<void(int32_t ACol, int32_t ARow, TRect& ARect)> Dessiner;
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState) override {
    if (Dessiner) Dessiner(ACol, ARow, ARect);
  }

 private:
  TRemplir FRemplir;
};

// AGrille shows ATable's display order, then lays itself out for painting.
inline void LierTable(TVeskListe& AGrille, TTablePeinte* ATable) {
  AGrille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(ATable)));
  AGrille.SetRowCount(ATable->GetNombreLignes() + AGrille.GetFixedRows());
  AGrille.StockerAgencement();
}
