#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Plateforme/Glisser.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"

class THtmlDocument;

// The drag object the lists start when rows are dragged: the action a drop would perform, whether
// the target under the pointer accepts it, the overlay and drop line the target draws, and an
// image of a title line and an action line (plain text or HTML behind the marker, a glyph per
// action) that follows the pointer. Without drag images, one custom cursor per action. A target
// gives its feedback only through this object: in its DragOver it sets action, acceptance,
// overlay, hint, title or glyph, then calls RecreateImgDrag. Main thread.

enum TDragAction : uint8_t {
  dlaSuppression,
  dlaChangerPosition,
  dlaDeplacement,
  dlaInsererDedans,
  dlaExtraire,
  dlaAucun
};

class TDragControlVesk : public TDragControlObjectEx {
 public:
  KZ_CLASSE(TDragControlVesk, TDragControlObjectEx)
  enum TDropLinePosition : uint8_t { dlpNone, dlpBottom, dlpTop, dlpInside };

  // The drag of AControl, whose action away from it is ADefaultAction; its image shown.
  TDragControlVesk(TControl* AControl, TDragAction ADefaultAction);
  ~TDragControlVesk() override;

  // On a change of the control under the pointer: the title saved when leaving the origin,
  // restored elsewhere, the target's settings reset and the image rebuilt. Then the cursor of the
  // state when the platform shows no drag images, else crDefault.
  TCursor GetDragCursor(bool AAccepted, int32_t AX, int32_t AY) override;
  TDragImageList* GetDragImages() override { return FOpaqueDragImgList.get(); }

  bool GetAcceptDrag() const { return FAcceptDrag; }
  void SetAcceptDrag(bool AValeur) { FAcceptDrag = AValeur; }
  TDragAction GetLookDragAction() const { return FDragAction; }
  void SetLookDragAction(TDragAction AValeur) { FDragAction = AValeur; }
  TDragAction GetDefaultAction() const { return FDefaultAction; }
  TDictionnaireExtensions& DicoExtensions() { return FDicoExtensions; }
  // The control the image was built for last.
  TControl* Cible() const { return FTarget; }
  const TypeInfoChar& Icone() const { return FIcone; }
  // A target's own glyph for the action line, kept instead of the state's.
  void DefinirIcone(const TypeInfoChar& AIcone);

  // The control under the pointer is the source / none / another one.
  bool OnOrigin() const;
  bool NoWhere() const;
  bool SomeWhereElse() const;
  // 0 to 11, from the action shown, the place and the acceptance.
  int32_t CodeEtat() const;
  // Hint's value when empty.
  String TexteAutomatique() const;

  void HintParDefaut() { Hint.clear(); }
  // Title and DefaultWidth saved once per drag, then the target's settings reset.
  void Backup();
  // Title and DefaultWidth put back when saved, then the target's settings reset.
  void Restore();
  void ReinitialiserCible();
  // The image rebuilt for the target ASender; nothing when Title is empty.
  void RecreateImgDrag(TObject* ASender, TDragState AState);

  // Empty means the state's automatic text.
  String Hint;
  // Empty means no drag image.
  String Title;
  TRect OverlayRect{};
  TDropLinePosition OverlayLine = dlpNone;
  // Maximum width of a text block, at 96 dpi.
  int32_t DefaultWidth = 240;
  // Points of the HTML texts; 0 for the image's font.
  int32_t FontSize = 0;
  TNotifyEvent OnNotifyTargetChange;

 private:
  struct TBloc;
  TBloc MesurerBloc(TCanvas& ACanvas, StringView ATexte, TFontStyles AStyle,
                    const TypeInfoChar& AIcone, int32_t ALargeur, int32_t AMarge);
  void DessinerBloc(TCanvas& ACanvas, const TBloc& ABloc, const TRect& ABoite, int32_t AMarge);

  TypeInfoChar FIcone;
  bool FCustomImg = false;
  TControl* FTarget = nullptr;
  std::unique_ptr<THtmlDocument> FHtmlDoc;
  std::unique_ptr<TDragImageList> FOpaqueDragImgList;
  TDragAction FDefaultAction;
  TDragAction FDragAction = dlaAucun;
  bool FAcceptDrag = false;
  bool FBkp = false;
  int32_t FBkpDefaultWidth = 0;
  String FBkpTitle;
  TDictionnaireExtensions FDicoExtensions;
};

// The cursor a state code shows without drag images (the custom cursors' numbers, crDrag for 0).
TCursor CurseurEtatGlisse(int32_t ACode);

// An image list of one white 1 x 1 image, hot spot (0, -1): the lists' drag image before a drag
// builds its own.
std::unique_ptr<TDragImageList> CreerListeImagesDragVide();
