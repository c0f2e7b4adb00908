#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Controles/InterfacesToast.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Controles/Skinnable.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/DeposesFichiers.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"

// A press of the mouse on a panel: its button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) and client
// point.
using TEvenementSourisPanneau = TDelegue<void(TObject* ASender, uint16_t ABouton, TPoint APoint)>;

// The base panel of the console's owner-drawn widgets: the skin of its nearest skinned parent,
// its own caption in one of three formats (the window text stays empty), an activation relay,
// pre- and post-resize events, files dropped from other programs over a translucent zone, a toast
// shown over it, and its debug information. Main thread.
class TKzCustomSkinPanel : public TImplemente<TAvecSkin<TPanel>, ITransmetteurActivable,
                                              ICommandesDebug, IInfoDebug, IDropTarget> {
 public:
  KZ_CLASSE(TKzCustomSkinPanel, TPanel)
  TKzCustomSkinPanel(TCleComposant ACle, TComponent* AOwner);

  enum TDragCursor : uint8_t { dcCopy, dcLink, dcMove };
  using TFileDragAction = std::function<bool(TObject* ASender, TShiftState AShiftState,
                                             const TPoint& AMousePos, TDragCursor& ACursor)>;
  using TFileDragOver = TFileDragAction;
  using TFileDragLeave = std::function<bool(TObject* ASender)>;
  using TFileCustomDrag =
      std::function<void(TObject* ASender, const TPoint& AMousePos, TRect& ADragRect)>;

  // The panel's caption; a value equal to its non-empty Name is ignored.
  const String& GetCaption() const { return FCaptionPanneau; }
  void SetCaption(StringView ACaption) override;
  TypePCaptionFormat GetCaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFormat(TypePCaptionFormat AValeur);
  // Where the caption was last painted; empty when none shows.
  TRect GetRectCaption() const { return FRectCaption; }

  // When true, enabling or disabling the panel does so to all its descendants.
  bool GestionActivation = false;
  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;
  TNotifyEvent OnPostInitSkinData;
  // At the end of Paint, after the caption.
  TNotifyEvent OnPaint;
  // Before the press is handled.
  TEvenementSourisPanneau OnMouseDown;

  // The panel takes files from other programs once one of these three is set and its window
  // exists.
  void SetOnFileDragEnter(TFileDragAction AEvenement);
  void SetOnFileDragOver(TFileDragOver AEvenement);
  void SetOnFileDrop(TFileDragAction AEvenement);
  TFileDragLeave OnFileDragLeave;
  // May shrink the zone the drop covers.
  TFileCustomDrag OnFileCustomDrag;
  // The existing files of the drag under way or of the last drop.
  const std::vector<String>& FichiersDeposes() const { return FFichiersDeposes; }
  TRect GetZoneDepot() const { return FZoneDepot; }
  bool GetDepotAccepte() const { return FDepotAccepte; }

  // Placements: 0 centred on the panel, 1 its bottom-right corner, 2 below its bottom edge,
  // 3 the rectangle given (screen coordinates). Without a toast maker, nothing.
  void AfficherToast(uint8_t AGenre, const String& ATexte, uint8_t APlacement);
  void AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, uint8_t APlacement,
                               uint32_t ADelai);
  void AfficherToastDansRect(uint8_t AGenre, const String& ATexte, const TRect& ARect,
                             uint32_t ADelai);
  void MasquerToast();
  bool ToastVisible();

  TNotifyEvent GetSurActivation() override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(const TNotifyEvent& AEvenement) override {
    FTransmetteur.SetSurActivationB(AEvenement);
  }
  void MAJActivationDesDescandants(bool AActivation) override {
    FTransmetteur.MAJActivationDesDescandants(AActivation);
  }

  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  // Every kind, whatever AGenres.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeEnsembleDebug AGenres) override;

  HRESULT DragEnter(IDataObject* ADataObj, uint32_t AKeyState, TPoint APoint,
                    DROPEFFECT& AEffect) override;
  HRESULT DragOver(uint32_t AKeyState, TPoint APoint, DROPEFFECT& AEffect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* ADataObj, uint32_t AKeyState, TPoint APoint,
               DROPEFFECT& AEffect) override;

  // Takes its new parents' skin data when it has none yet.
  void SetParent(TWinControl* AParent) override;
  // A size change: OnPreResize first, then the post-resize timer restarted.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  virtual bool DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos,
                               TDragCursor& ACursor);
  virtual bool DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor);
  // An override drawing its own zone sets ADessinerZone to false.
  virtual bool DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos,
                              TDragCursor& ACursor, bool& ADessinerZone);
  virtual bool DoFileDragLeave();
  virtual void DoPostInitSkinData(TObject* ASender);
  // True at once when the holder has its data, else its lookup among the parents.
  virtual bool InitialiserSkin();
  virtual void DoPreResize();
  virtual void DoPostResize();
  // Once, after the first window creation.
  virtual void ApresCreationFenetre() {}

  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  void WndProc(TMessage& AMessage) override;
  void AvantDestruction() override;

 private:
  void SkinInitialise(TKzSkinData* ASkinData) { DoPostInitSkinData(ASkinData); }
  void LireFichiers(IDataObject* ADataObj);
  void MettreAJourInscriptionDepot();
  void RevoquerDepot();
  void VerifierToast();
  bool CreerToast();

  String FCaptionPanneau;
  TypePCaptionFormat FCaptionFormat = pcfDefault;
  TRect FRectCaption;
  IPtr<IToast> FToast;
  TKzTransmetteurActivation FTransmetteur{this};
  bool FFenetreCreee = false;
  TPostResize FPostResize{*this, 1, [this] { DoPostResize(); }};
  TMinuterieFenetre FMinuterieToast{*this, 10};
  TFileDragAction FOnFileDragEnter;
  TFileDragAction FOnFileDrop;
  TFileDragOver FOnFileDragOver;
  bool FInscritDepot = false;
  TRect FZoneDepot;
  bool FDepotAccepte = false;
  std::vector<String> FFichiersDeposes;
};

// The same panel as placed on the console's forms.
class TKzSkinPanel : public TKzCustomSkinPanel {
 public:
  KZ_CLASSE(TKzSkinPanel, TKzCustomSkinPanel)
  using TKzCustomSkinPanel::TKzCustomSkinPanel;
};
