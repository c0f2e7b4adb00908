#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"

class TKzCustomHTMLViewer;

// The debugging windows of the HTML engine, declared here and made by the developer tools.

// Applies the edited source.
using TApplyProc = std::function<void(const String& ATexte)>;

class IHTMLMemoDebug : public IInterface {
 public:
  static constexpr TGUID IID{"{9B870640-D837-4F84-99FE-58C6053ABB33}"};
  using Parent = IInterface;

  // Inserts the chosen suggestion at the caret.
  virtual void ChoisirSuggestion(const String& AMot) = 0;
  // Shows the source window placed at ARect, which receives where it ends up.
  virtual bool AfficherSource(const String& AHtml, TRect& ARect, const TApplyProc& AApply) = 0;
};

class IHtmlTVDebugger : public IInterface {
 public:
  static constexpr TGUID IID{"{6BFAF9DA-1192-424D-8B28-1A8D20311E52}"};
  using Parent = IInterface;

  // The tree node of that document node becomes current.
  virtual void SelectionnerContenu(void* ANoeud) = 0;
  virtual void RafraichirArbre() = 0;
  // The debugger window, for the caller to show, place or free.
  virtual TCustomForm* GetFiche() = 0;
};

class IInstanciateurTVDebugger : public IInterface {
 public:
  static constexpr TGUID IID{"{ED2BD2A0-EC5E-4477-9F08-759355C4A3E5}"};
  using Parent = IInterface;

  virtual IPtr<IHtmlTVDebugger> CreerDebugger(TKzCustomHTMLViewer* AViewer) = 0;
};

class IInstanciateurMemoDebugger : public IInterface {
 public:
  static constexpr TGUID IID{"{5924B7BC-FC78-4B02-BFE2-5B5CC76D3977}"};
  using Parent = IInterface;

  virtual IPtr<IHTMLMemoDebug> CreerMemo(TComponent* AOwner) = 0;
};

// A debugging window placed at ARect: a console form gets its size and appears there, any other
// control takes 800 x 600 at 96 dpi scaled to the current dpi. An empty ARect changes nothing.
void PlacerFenetreDebogage(TControl& AFenetre, const TRect& ARect);
