#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Controles/DebogageHtml.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"

class THtmlContent;
class TKzCustomHTMLViewer;
class TKzSkinListeBoutonImage;

// The developer's window on an HTML viewer's document: its node tree with kinds, colours and
// one-line descriptions; a node's layout details below, the node scrolled to and outlined in the
// viewer; a tree button that marks the nodes drawn elsewhere than laid out. Main thread.

// Whether a node's drawn rectangles differ from its computed ones, position by position over the
// positions both have: a move counts unless the node is a table cell, a resize unless it is a
// cell whose height stayed.
bool RectanglesDessinDifferents(const std::vector<TRect>& ACalcules,
                                const std::vector<TRect>& ADessines, bool ACelluleTableau);

class TKzHtmlDebugger : public TImplemente<TKzSkinForm, IHtmlTVDebugger> {
 public:
  KZ_CLASSE(TKzHtmlDebugger, TKzSkinForm)
  TKzHtmlDebugger(TCleComposant ACle, TComponent* AOwner, TKzCustomHTMLViewer* AViewer);

  static constexpr TypeCodeChar kGlypheMarquage = 59694;

  // IHtmlTVDebugger. SelectionnerContenu takes a THtmlContent; Memo is left as it is.
  void SelectionnerContenu(void* ANoeud) override;
  void RafraichirArbre() override;
  TCustomForm* GetFiche() override { return this; }

  // The tree button: checks and reddens the nodes drawn elsewhere, then reveals them.
  void MarquerNoeudsDifferents();

  // The document node behind a tree node, and back; nil and 0 when none.
  THtmlContent* ContenuDe(uint32_t ANumero) const;
  uint32_t NoeudDe(const THtmlContent* AContenu) const;
  TKzCustomHTMLViewer* GetViewer() const { return FViewer; }

  TKzTreeviewListe* TVDebug = nullptr;
  TMemo* Memo = nullptr;
  TKzSkinListeBoutonImage* BoutonMarquage = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  void AjouterEnfants(uint32_t AParent, THtmlContent& AContenu);
  void AfficherDetails(THtmlContent& AContenu);
  void TVDebugChange(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode);
  void TVDebugNodeChecking(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                           bool& AAccept);
  void TVDebugHint(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AHint);
  void BoutonMarquageClick(TObject* ASender);

  TKzCustomHTMLViewer* FViewer;
  std::unordered_map<uint32_t, THtmlContent*> FContenus;
};
