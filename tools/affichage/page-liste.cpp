#include "tools/affichage/page-liste.h"

#include <memory>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Base/Format.h"
#include "tools/affichage/porteur-liste.h"

namespace {

constexpr int32_t kClasses = 20;
constexpr int32_t kEleves = 10'000 - kClasses;

struct TypeLigneEleve {
  String nom;
  int32_t numero = 0;
  int32_t note = 0;
  bool absent = false;
  uint32_t classe = 0;
  bool cumul = false;
  bool deployable = false;
  bool deploye = false;
  bool visible = false;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeLigneEleve, KZ_CHAMP(nom), KZ_CHAMP(numero), KZ_CHAMP(note),
                          KZ_CHAMP(absent), KZ_CHAMP(classe), KZ_CHAMP(cumul), KZ_CHAMP(deployable),
                          KZ_CHAMP(deploye), KZ_CHAMP(visible), KZ_CHAMP(rang))

// The classes are group lines of level 1; their pupils follow them, in insertion order.
class TTableEleves final : public TXiTableAffListe<TypeLigneEleve> {
 public:
  TTableEleves() {
    DeclarerChampsArborescence(u"classe", u"cumul", u"deployable", u"deploye", u"rang", u"visible");
  }
  // Column 1 (the name) sorts by the number in the name, so that 2 comes before 10; columns 2
  // to 8 by the mark.
  bool ComparerColonneT(const TypeLigneEleve& A, const TypeLigneEleve& B, int32_t ACol,
                        int& AResult) override {
    if (ACol < 1 || ACol > 8) return false;
    const int32_t a = ACol == 1 ? A.numero : A.note;
    const int32_t b = ACol == 1 ? B.numero : B.note;
    AResult = (a > b) - (a < b);
    return true;
  }
  void RemplirInfosCumul(TypeInfoCumul& ACumul, uint32_t ANumero, const void*) override {
    ACumul = TypeInfoCumul::CreateLevel(true, 1, 2, dcLigne);
    ACumul.Texte = Contenu(ANumero)->nom;
    ACumul.AvecCouleurs = true;
  }
  int64_t SommeNotes = 0;

 protected:
  ~TTableEleves() override = default;
};

TTableEleves* TableEleves() {
  auto* table = Creer<TTableEleves>();
  int32_t eleve = 0;
  for (int32_t c = 0; c < kClasses; ++c) {
    TypeLigneEleve classe;
    classe.nom = Format(u"Classe %d", {c + 1});
    classe.numero = c + 1;
    classe.cumul = classe.deployable = classe.deploye = true;
    const uint32_t numero = table->AjouterArticle(classe);
    for (; eleve < kEleves * (c + 1) / kClasses; ++eleve) {
      TypeLigneEleve ligne;
      ligne.nom = Format(u"Élève %d", {eleve + 1});
      ligne.numero = eleve + 1;
      ligne.note = (eleve * 37) % 21;
      ligne.absent = eleve % 11 == 0;
      ligne.classe = numero;
      table->SommeNotes += ligne.note;
      table->AjouterArticle(ligne);
    }
  }
  table->RecalculerVisibles();
  table->Retrier();
  return table;
}

// The pupil's name, mark or year; a pupil away has his mark deactivated. The bottom rows give
// the total and the count.
class TColonneEleve final : public TInfoColonne {
 public:
  enum TypeContenu : uint8_t { ccNom, ccNote, ccAnnee };
  TColonneEleve(StringView ATitre, int32_t ALargeur, TypeContenu AContenu, TTableEleves& ATable)
      : TInfoColonne(ATitre, ALargeur, u""), FContenu(AContenu), FTable(ATable) {
    SetTitres(ATitre, ATitre);
  }
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState, TypeInfosCell& AInfo) override {
    const TypeLigneEleve* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    switch (FContenu) {
      case ccNom:
        AInfo.CreateStd(ligne->nom, taLeftJustify, u"");
        break;
      case ccNote:
        AInfo.CreateNombre(ligne->note, 0, azDefaut, false);
        if (ligne->absent) AState.Inclure(TQovDrawState::gdDeactivate);
        break;
      case ccAnnee:
        AInfo.CreateStd(u"2026", taCenter, u"");
        break;
    }
    return true;
  }
  bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind AKind, int32_t AIndex,
                         TListQovDrawState& AState, TypeInfosCell& AInfo) override {
    if (AKind == fckFixedRightCol) return GetInfosCell(ANumero, AState, AInfo);
    if (AKind != fckFixedBottomRow) return false;
    if (FContenu == ccNom)
      AInfo.CreateStd(AIndex == 0 ? u"Total" : u"Nombre", taLeftJustify, u"");
    else if (FContenu == ccNote)
      AInfo.CreateNombre(AIndex == 0 ? static_cast<double>(FTable.SommeNotes) : kEleves, 0,
                         azDefaut, true);
    else
      return false;
    return true;
  }

 private:
  TypeContenu FContenu;
  TTableEleves& FTable;
};

}  // namespace

TKzSkinListe* CreerPageListe(TWinControl& AParent) {
  TTableEleves* table = TableEleves();
  auto* liste = CreerComposant<TKzSkinListe>(&AParent);
  liste->SetParent(&AParent);
  liste->SetBounds(8, 8, AParent.GetClientWidth() - 16, AParent.GetClientHeight() - 16);
  TVeskListe& grille = *liste->GetListe();
  const bool ouvert = liste->BeginUpdate();
  grille.AjouterColonne(new TColonneEleve(u"Élève", 160, TColonneEleve::ccNom, *table));
  grille.AjouterColonne(new TColonneEleve(u"Note", 80, TColonneEleve::ccNote, *table));
  for (int32_t c = 0; c < 6; ++c)
    grille.AjouterColonne(
        new TColonneEleve(Format(u"Devoir %d", {c + 1}), 90, TColonneEleve::ccNote, *table));
  auto* porteur = CreerComposant<TPorteurListe>(&AParent);
  porteur->Porter(&grille, table);
  grille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
  grille.SetRowCount(table->GetNombreLignes() + grille.GetFixedRows());
  liste->SetNombreFixedBottomRows(2);
  // A title click sorts by its column.
  liste->SetNombreTris(1);
  porteur->Colonnes.push_back(
      std::make_unique<TColonneEleve>(u"Année", 60, TColonneEleve::ccAnnee, *table));
  liste->AjouterFixedRightCol(porteur->Colonnes.back().get());
  liste->GetZoneLibre()->SetCaption(Format(
      u"%d élèves en %d classes ; les notes des absents sont grisées.", {kEleves, kClasses}));
  liste->GetZoneLibre()->SetVisible(true);
  if (ouvert) liste->EndUpdate();
  return liste;
}
