#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"

class THtmlDocument;

// The console's hint window: plain wrapped text, or HTML behind the marker "<veskohtml!>" (an
// optional layout width in brackets, 450 at 96 dpi by default), pre-rendered into a bitmap, kept
// inside the work area, cut with red marks when larger than allowed. Main thread.

// A text from outside (a relay, a file, a user) as a hint, a drag title or a drag hint: unchanged
// unless it starts with the HTML marker, then escaped and marked by the program, so that it shows
// literally and never becomes HTML by itself.
String TexteHintExterne(StringView ATexte);

// Hint data that gives the point where the hint shows. A hint's HintData is a TObject*; the window
// frees a TKzHintData it is given.
class TKzHintData : public TObject {
 public:
  KZ_CLASSE(TKzHintData, TObject)
  explicit TKzHintData(TPoint ACursorPos) : FCursorPos(ACursorPos) {}
  TPoint CursorPos() const { return FCursorPos; }

 private:
  TPoint FCursorPos;
};

class TKzHintCommun : public THintWindow {
 public:
  KZ_CLASSE(TKzHintCommun, THintWindow)
  TKzHintCommun(TCleComposant ACle, TComponent* AOwner);
  ~TKzHintCommun() override;

  // Measures and renders the hint into the bitmap; empty without an active form. An unchanged
  // HTML hint whose bitmap has its size is not laid out again.
  TRect CalcHintRect(int32_t AMaxWidth, StringView AHint, void* AData) override;
  // At the point of a TKzHintData (freed), else at the cursor, kept inside the work area.
  void ActivateHintData(const TRect& ARect, StringView AHint, void* AData) override;

  // For the tests: the document and the rendered picture.
  const THtmlDocument& Document() const { return *FHtml; }
  TBitmap& Image() { return FBitmap; }

  // R moved to P and kept inside AZone by the six corrections in their order; R unchanged when
  // none applies.
  static TRect PlacerDansZone(const TRect& ARect, TPoint APoint, const TRect& AZone);

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;

 private:
  // The overflow limits; the two flags.
  void Limiter(const TRect& AZone, bool& ATropLarge, bool& ATropHaut);
  void MarquerDepassements(bool ATropLarge, bool ATropHaut);

  std::unique_ptr<THtmlDocument> FHtml;
  TBitmap FBitmap;
  TContexteHtml::TypeDrawOptions FOptionsDessin;
  TRect FRectHint{};
  // The layout rectangle of the HTML laid out last.
  TRect FMiseEnPage{};
  int32_t FMargeX = 0;
  int32_t FMargeY = 0;
};

// Installs TKzHintCommun for the whole application: made once by the graphical start-up, which
// makes OnShowHint the application's.
class THintManager {
 public:
  // The application's hint colour becomes white.
  THintManager();
  // The handler taken back when installed.
  ~THintManager();
  THintManager(const THintManager&) = delete;
  THintManager& operator=(const THintManager&) = delete;
  // A non-empty hint is shown by TKzHintCommun; nothing else changes.
  void OnShowHint(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo);
  // OnShowHint as the application's.
  void Installer();

 private:
  bool FInstalle = false;
};
