#pragma once

#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// How other code drives the console's windows without knowing their classes.
class IWindowForm : public IInterface {
 public:
  static constexpr TGUID IID{"{0A827556-BC9D-4546-A256-A97E2C45DB0E}"};
  using Parent = IInterface;

  // poDefault and its siblings read back poDesigned, poDesktopCenter poScreenCenter.
  virtual void SetPosition(TPosition APosition) = 0;
  virtual void Free() = 0;
  virtual void Release() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetOnClose(const TCloseEvent& AEvenement) = 0;
  virtual void SetOnHide(const TNotifyEvent& AEvenement) = 0;
  virtual bool GetVisible() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) = 0;
};

enum TypePCaptionFormat : uint8_t { pcfDefault, pcfMainInformation, pcfCustomized };

class IKzForm : public IWindowForm {
 public:
  static constexpr TGUID IID{"{03E9A891-8013-42E0-913E-59E69AA3D2CE}"};
  using Parent = IWindowForm;

  // The window appears with its top-left corner at ARect's.
  virtual void DefinirRectangleAffichage(const TRect& ARect) = 0;
  // Beside the screen rectangle: left of it, else right, else against the farther edge.
  virtual void PlacerPresDeRectangle(const TRect& ARect) = 0;
  virtual void SetFermetureSansQuestion(bool AValeur) = 0;
  virtual bool GetFermetureSansQuestion() = 0;
  virtual bool EstModale() = 0;
  virtual void SetShowCaptionFormat(TypePCaptionFormat AValeur) = 0;
  virtual void SetShowCaption(const String& AValeur) = 0;
  virtual void SetShowCaptionHAlign(TAlignment AValeur) = 0;
  virtual void SetShowCaptionVAlign(TVerticalAlignment AValeur) = 0;
  // A one-pixel frame around a borderless form; its padding raised to at least 2.
  virtual void SetCadre(bool AValeur) = 0;
};
