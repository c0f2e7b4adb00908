#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/SourisEssai.h"

// The tree view's events a test listens to, each recorded, the questions answered as set.
struct TEvenementsArbre {
  struct TGlisser {
    TDragAction Action;
    TDragControlVesk::TDropLinePosition Ligne;
    bool Accepte;
    std::string Hint;
  };
  bool AccepterCoche = true;
  bool AccepterDeplacement = true;
  bool AccepterDepot = true;
  std::vector<uint32_t> DemandesCoche;
  int32_t FinsCoches = 0;
  std::vector<std::string> Editions;
  std::vector<std::pair<uint32_t, TypeCheckContext>> Coches;
  std::vector<std::pair<uint32_t, uint32_t>> Deplacements;
  std::vector<TGlisser> Glisser;
  std::vector<TypeDropKind> Depots;

  void SurChecking(TObject*, uint32_t ANumero, const TypeTreeNode&, bool& AAccept) {
    DemandesCoche.push_back(ANumero);
    AAccept = AccepterCoche;
  }
  void SurFinCoches(TObject*) { ++FinsCoches; }
  void SurEdited(TObject*, uint32_t, const TypeTreeNode& ANode) {
    Editions.push_back(EnUtf8(ANode.Caption));
  }
  void SurChecked(TObject*, uint32_t ANumero, const TypeTreeNode&, TypeCheckContext AContexte) {
    Coches.emplace_back(ANumero, AContexte);
  }
  void SurUpDown(TObject*, const TypeNodeInfo& AOrigine, const TypeNodeInfo& ADestination,
                 bool& AAccept) {
    Deplacements.emplace_back(AOrigine.Numero, ADestination.Numero);
    AAccept = AccepterDeplacement;
  }
  void SurAcceptUpDown(TObject*, const std::vector<uint32_t>&, bool& ABas, bool& AHaut) {
    ABas = AHaut = true;
  }
  void SurDragInfos(TObject*, TDragControlVesk* AObjet, TDragState AEtat, const TypeNodeInfo&,
                    const TypeNodeInfo&) {
    if (AEtat != dsDragLeave)
      Glisser.push_back({AObjet->GetLookDragAction(), AObjet->OverlayLine, AObjet->GetAcceptDrag(),
                         EnUtf8(AObjet->Hint)});
  }
  void SurDropInfos(TObject*, TDragControlVesk*, TDropTargetInfo, const TypeNodeInfo&,
                    TypeNodeInfo&, TypeDropKind& AGenre, bool& AAccept) {
    Depots.push_back(AGenre);
    AAccept = AccepterDepot;
  }
};

// A tree view of 300 x 300 on a shown form of the first screen, its grid laid out; nodes added by
// caption, and the mouse and keys sent to the grid's window as the toolkit gives them. Editing
// runs its loop: a test queues the editor's steps (Plus) before the action that opens it.
class TKzTreeviewListeEssai : public TEtapesModalesEssai, protected THorlogeBoucleEssai {
 protected:
  TKzTreeviewListeEssai() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 400);
    FFiche->Show();
    FArbre = CreerComposant<TKzTreeviewListe>(FFiche);
    FArbre->SetParent(FFiche);
    FArbre->SetBounds(0, 0, 300, 300);
  }

  TVeskListe& Grille() const { return *FArbre->GetListe(); }
  QWidget& FenetreGrille() const { return *static_cast<TWinControl&>(Grille()).Hote(); }

  uint32_t Ajouter(uint32_t APere, StringView ACaption, TypeNodeCheck AGenre = ncNone,
                   bool ACoche = false) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(ACaption, nullptr);
    noeud.CheckType = AGenre;
    noeud.Checked = ACoche;
    return FArbre->AjouterNoeud(APere, noeud);
  }
  std::string Caption(uint32_t ANumero) const {
    TypeTreeNode noeud;
    return FArbre->GetNoeud(ANumero, noeud) ? EnUtf8(noeud.Caption) : "?";
  }
  bool Coche(uint32_t ANumero) const { return FArbre->Noeud(ANumero).Checked; }
  // The captions of the displayed rows, in order.
  std::vector<std::string> Lignes() const {
    std::vector<std::string> lignes;
    for (int32_t rang = 1; rang <= FArbre->GetTableTree().GetNombreLignes(); ++rang)
      lignes.push_back(Caption(FArbre->GetTableTree().GetNumeroDuRang(rang)));
    return lignes;
  }
  // The layout the grid's hit tests read, and a frame painted.
  void Agencer() {
    FArbre->AjusterPositions();
    Application()->ProcessMessages();
  }

  // A point of grid row ARow, AX pixels from the left of the grid (the caption's start when
  // negative), on the screen.
  TPoint Point(int32_t ARow, int32_t AX = -1, int32_t ADy = 0) {
    const TRect cellule = Grille().CellRect(0, ARow);
    int32_t x = AX;
    if (x < 0) {
      TypeNodeInfo info;
      TypeInfoCumul cumul;
      FArbre->GetInfoNoeudDeLigne(ARow, info);
      FArbre->GetInfoCumul(info.Numero, cumul);
      x = cellule.Left + Grille().GetIndentationCumul(cumul) +
          (info.Node.CheckType != ncNone ? FArbre->GetTailleCoche() : 0) + 6;
    }
    return Grille().ClientToScreen({x, (cellule.Top + cellule.Bottom) / 2 + ADy});
  }
  // The middle of the check square of grid row ARow.
  TPoint PointCoche(int32_t ARow) {
    TypeNodeInfo info;
    TypeInfoCumul cumul;
    FArbre->GetInfoNoeudDeLigne(ARow, info);
    FArbre->GetInfoCumul(info.Numero, cumul);
    return Point(ARow, Grille().CellRect(0, ARow).Left + Grille().GetIndentationCumul(cumul) +
                           FArbre->GetTailleCoche() / 2);
  }
  // The clock moves on after the click: the next one is no double click.
  void Cliquer(TPoint AEcran) {
    SetCursorPos(AEcran.X, AEcran.Y);
    EnvoyerSourisBoutonGauche(FenetreGrille(), QEvent::MouseButtonPress, AEcran);
    EnvoyerSourisBoutonGauche(FenetreGrille(), QEvent::MouseButtonRelease, AEcran);
    Attendre(1000);
  }
  void Touche(int ACle, Qt::KeyboardModifiers AModificateurs = {}) {
    EnvoyerTouche(Grille(), ACle, AModificateurs);
    Application()->ProcessMessages();
  }
  // The editor's steps: the text typed over the caption, then Return; or Escape.
  void Saisir(const QString& ATexte) {
    Plus([this, ATexte] {
      auto* champ = dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
      ASSERT_NE(champ, nullptr);
      FEditions.push_back(champ->GetParent() == &Grille());
      Taper(*champ, ATexte);
      EnvoyerTouche(*champ, Qt::Key_Return);
    });
  }
  void Abandonner() {
    Plus([this] {
      auto* champ = dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
      ASSERT_NE(champ, nullptr);
      FEditions.push_back(champ->GetParent() == &Grille());
      EnvoyerTouche(*champ, Qt::Key_Escape);
    });
  }
  // The grid's window as painted now.
  QImage Image() {
    Grille().Invalidate();
    Application()->ProcessMessages();
    return FenetreGrille().grab().toImage();
  }

  using TEtapesModalesEssai::Cliquer;

  TForm* FFiche = nullptr;
  TKzTreeviewListe* FArbre = nullptr;
  TEvenementsArbre FEvenements;
  // One entry per edit that opened, true when its editor lay over the grid.
  std::vector<bool> FEditions;
};
