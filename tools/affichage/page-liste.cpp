#include "tools/affichage/page-liste.h"

#include <memory>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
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
  // A pupil renamed in place, or added by the creation row at the end of the first class.
  void Renommer(uint32_t ANumero, const String& ANom) {
    TypeLigneEleve ligne = *Contenu(ANumero);
    ligne.nom = ANom;
    ModifierArticle(ANumero, ligne);
  }
  void AjouterEleve(const String& ANom) {
    TypeLigneEleve ligne;
    ligne.nom = ANom;
    ligne.numero = ++Nouveaux + kEleves;
    ligne.classe = PremiereClasse;
    AjouterArticle(ligne);
    RecalculerVisibles();
    Retrier();
  }
  int64_t SommeNotes = 0;
  int32_t Nouveaux = 0;
  uint32_t PremiereClasse = 0;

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
    if (c == 0) table->PremiereClasse = numero;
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

// The pupil's name (edited in place, and entered in the creation row), mark, absence picture,
// HTML assessment or year; a pupil away has his mark deactivated. The bottom rows give the total
// and the count.
class TColonneEleve final : public TInfoColonne {
 public:
  enum TypeContenu : uint8_t { ccNom, ccNote, ccAbsence, ccAppreciation, ccAnnee };
  TColonneEleve(StringView ATitre, int32_t ALargeur, TypeContenu AContenu, TTableEleves& ATable,
                TVeskListe& AGrille)
      : TInfoColonne(ATitre, ALargeur, u""), FContenu(AContenu), FTable(ATable), FGrille(AGrille) {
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
      case ccAbsence:
        if (!ligne->absent) return false;
        AInfo.CreateImage(u"BouclierElevation", taCenter, u"Absent", taVerticalCenter);
        break;
      case ccAppreciation:
        if (ligne->cumul) return false;
        if (ligne->note >= 18)
          AInfo.CreateHtmlStd(u"<a href=\"https://exemple.fr/felicitations\">félicitations</a>");
        else
          AInfo.CreateHtmlStd(ligne->note >= 10 ? u"<b>acquis</b>" : u"<i>en cours</i>");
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
  bool EditableAvecProcedureEdition() override { return FContenu == ccNom; }
  // The name through the lists' text editor over the cell: a pupil renamed, or one more in the
  // creation row.
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AFin,
                                 bool& AContinuer) override {
    TVeskListe& grille = FGrille;
    const bool creation = grille.EstLigneCreation({ACol, ARow});
    uint32_t article = 0;
    if (!creation && !grille.GetNumeroArticle(ARow, article, false)) return;
    String texte = creation ? String() : FTable.Contenu(article)->nom;
    AContinuer = EditerTexteCellule(grille, 40, true, true, {}, AFin, texte, nullptr);
    if (!AContinuer) return;
    if (creation) {
      FTable.AjouterEleve(texte);
      grille.SetRowCount(grille.GetRowCount() + 1);
    } else {
      FTable.Renommer(article, texte);
    }
    grille.Invalidate();
  }

 private:
  TypeContenu FContenu;
  TTableEleves& FTable;
  TVeskListe& FGrille;
};

// The page's events told as lines: the first visible row after a scroll or a sort, the current
// row after a move (the type-ahead's), and the clipboard's first line after Ctrl+Shift+C.
class TJournalListe final : public TComponent {
 public:
  KZ_CLASSE(TJournalListe, TComponent)
  TJournalListe(TCleComposant ACle, TComponent* AOwner, TKzSkinListe& AListe, TTableEleves& ATable,
                std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FListe(AListe), FTable(ATable), FLigne(std::move(ALigne)) {}

  void SurDefilement(TObject*) { Dire("premiere", FListe.GetListe()->GetTopRow()); }
  // A sort keeps the top row but changes its pupil; the title's click sorts after the host's
  // release event, so the rows are told at the loop's next turn.
  void SurRelachement(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    DireAuTourSuivant();
  }
  // The type-ahead moves the current row after the host's key event.
  void SurTouche(TObject*, uint16_t& AKey, TShiftState AShift) {
    if (AKey != u'C' || !(AShift & ssCtrl) || !(AShift & ssShift)) return DireAuTourSuivant();
    FListe.CopierPressePapiers(false);
    AKey = 0;
    const String texte = Clipboard()->GetAsText();
    FLigne("presse-papiers " + EnUtf8(texte.substr(0, texte.find(u'\r'))));
  }

  void SurSelection(TObject*) {
    const int32_t ligne = FListe.GetListe()->GetCelluleCourante().Y;
    if (ligne == FDerniereCourante) return;
    FDerniereCourante = ligne;
    Dire("courante", ligne);
  }

 private:
  void DireAuTourSuivant() {
    if (!FTourSuivant) {
      FTourSuivant = CreerComposant<TTimer>(this);
      FTourSuivant->SetInterval(1);
      FTourSuivant->OnTimer = TNotifyEvent(this, &TJournalListe::SurTourSuivant);
    }
    FTourSuivant->SetEnabled(true);
  }
  void SurTourSuivant(TObject*) {
    FTourSuivant->SetEnabled(false);
    SurDefilement(nullptr);
    SurSelection(nullptr);
  }
  // Each line once in a row: a click that moved nothing tells nothing. The row's pupil is the
  // first at or under it, the class lines staying first under a sort.
  void Dire(const char* AQuoi, int32_t ARow) {
    TVeskListe& grille = *FListe.GetListe();
    const TypeLigneEleve* eleve = nullptr;
    for (int32_t ligne = ARow; ligne < grille.GetRowCount() && (!eleve || eleve->cumul); ++ligne)
      if (uint32_t article = 0; grille.GetNumeroArticle(ligne, article, false))
        eleve = FTable.Contenu(article);
    if (!eleve) return;
    std::string ligne = std::string(AQuoi) + " " + std::to_string(ARow) + " " + EnUtf8(eleve->nom);
    if (ligne == FDerniereLigne) return;
    FLigne(ligne);
    FDerniereLigne = std::move(ligne);
  }

  TKzSkinListe& FListe;
  TTableEleves& FTable;
  std::function<void(const std::string&)> FLigne;
  int32_t FDerniereCourante = -1;
  std::string FDerniereLigne;
  TTimer* FTourSuivant = nullptr;  // owned
};

}  // namespace

TKzSkinListe* CreerPageListe(TWinControl& AParent, std::function<void(const std::string&)> ALigne) {
  TTableEleves* table = TableEleves();
  auto* liste = CreerComposant<TKzSkinListe>(&AParent);
  liste->SetParent(&AParent);
  liste->SetBounds(8, 8, AParent.GetClientWidth() - 16, AParent.GetClientHeight() - 16);
  TVeskListe& grille = *liste->GetListe();
  const bool ouvert = liste->BeginUpdate();
  const auto colonne = [&](StringView ATitre, int32_t ALargeur,
                           TColonneEleve::TypeContenu AContenu) {
    return new TColonneEleve(ATitre, ALargeur, AContenu, *table, grille);
  };
  grille.AjouterColonne(colonne(u"Élève", 160, TColonneEleve::ccNom));
  grille.AjouterColonne(colonne(u"Note", 80, TColonneEleve::ccNote));
  grille.AjouterColonne(colonne(u"Absent", 60, TColonneEleve::ccAbsence));
  grille.AjouterColonne(colonne(u"Appréciation", 100, TColonneEleve::ccAppreciation));
  for (int32_t c = 0; c < 6; ++c)
    grille.AjouterColonne(colonne(Format(u"Devoir %d", {c + 1}), 90, TColonneEleve::ccNote));
  auto* porteur = CreerComposant<TPorteurListe>(&AParent);
  porteur->Porter(&grille, table);
  grille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
  // The creation row under the titles.
  liste->SetQovOptions({AvecCreation});
  grille.SetFixedRows(grille.GetFixedRows() + 1);
  grille.SetRowCount(table->GetNombreLignes() + grille.GetFixedRows());
  liste->SetNombreFixedBottomRows(2);
  // A title click sorts by its column, a second click reverses it.
  liste->SetNombreTris(1);
  liste->SetAvecZoom(true);
  liste->SetLibelleCreationCourt(u"Nouvel élève");
  liste->SetLibelleCreationLong(u"Inscrire un nouvel élève");
  porteur->Colonnes.push_back(
      std::unique_ptr<TColonneEleve>(colonne(u"Année", 60, TColonneEleve::ccAnnee)));
  liste->AjouterFixedRightCol(porteur->Colonnes.back().get());
  liste->GetZoneLibre()->SetCaption(Format(
      u"%d élèves en %d classes ; les notes des absents sont grisées.", {kEleves, kClasses}));
  liste->GetZoneLibre()->SetVisible(true);
  if (ouvert) liste->EndUpdate();
  if (ALigne) {
    auto* journal = CreerComposant<TJournalListe>(&AParent, *liste, *table, std::move(ALigne));
    liste->OnTopLeftChanged = TNotifyEvent(journal, &TJournalListe::SurDefilement);
    liste->SurSelection = TNotifyEvent(journal, &TJournalListe::SurSelection);
    liste->OnKeyDown = TKeyDownEvent(journal, &TJournalListe::SurTouche);
    liste->OnMouseUp = TMouseEvent(journal, &TJournalListe::SurRelachement);
  }
  return liste;
}
