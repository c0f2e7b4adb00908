#pragma once

#include <memory>

#include "CommunProduits/Affichage/Plateforme/EditionsTexte.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The multi-line edit: the text controls' editing (EditionsTexte.h) and the platform's line
// messages over a text widget of the toolkit that fills the client area. Positions count a line
// break as two units (CR LF), as the platform's multi-line edit does; Text has CR LF line ends.
// Lines reads and writes the widget's lines, so both stay in step.
//
// Thread: main thread.

inline constexpr UINT EM_LINESCROLL = 0x00B6;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TZoneDocument;  // the toolkit's widget, inside the layer

class TCustomMemo : public TCustomEditionTexte {
 public:
  KZ_CLASSE(TCustomMemo, TCustomEditionTexte)
  TCustomMemo(TCleComposant ACle, TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* GetLines();
  void SetLines(const TStrings& ALines) { SetText(ALines.GetText()); }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AWordWrap);
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AScrollBars);
  bool WantReturns = true;  // Enter breaks the line, else it is the form's
  bool WantTabs = false;    // Tab is typed, else it moves the focus

 protected:
  void WndProc(TMessage& AMessage) override;
  // A plain text widget here.
  TZoneTexte* CreerZone(THoteFenetre& AHote) override;
  TZoneDocument& ZoneDocument();
  void AppliquerProprietes() override;
  TPoint OrigineRendu() override;
  // A paragraph's end in the control's positions: CR LF here.
  int32_t LongueurFinLigne() const override { return 2; }
  int32_t VersDocument(int32_t APosition) override;
  int32_t DepuisDocument(int32_t APosition) override;
  // Line breaks of any kind in, CR LF out.
  String VersZone(StringView ATexte) const override;
  String DepuisZone(String ATexte) const override;
  LRESULT CodeDialogue() override;
  void TaperControle(char16_t ACaractere) override;

 private:
  class TLignes;
  void AppliquerDefilement();

  std::unique_ptr<TLignes> FLines;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
};

class TMemo : public TCustomMemo {
 public:
  KZ_CLASSE(TMemo, TCustomMemo)
  using TCustomMemo::TCustomMemo;
};
