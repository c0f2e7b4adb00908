#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// The help actions the assistance panel shows: current questions (an address to open), answers,
// personalised services and footer links. A screen's provider makes them; the panel owns them from
// then on. Main thread.

enum TypeGenreVisibiliteActionAssistance : uint8_t {
  GVAA_Invisible,
  GVAA_VisibleDisabled,
  GVAA_Visible
};

// How a button shows its action; the panel does not read it.
enum TypeLookBouton : uint8_t {
  lbStdRoundRect,
  lbSrvRoundRectBlue,
  lbStdRoundRectAvecLabelDessous,
  lbStdRoundRectAccesPermanent,
  lbGray2LinesItalicRoundRect,
  lbNoFrameBottomUp,
  lbNoFrameBottomDown
};

class TActionAssistance {
 public:
  TActionAssistance(StringView ACaption, TypeCodeChar AImgAssistance, TypeLookBouton ALookBouton);
  // The look with a label below.
  TActionAssistance(StringView ACaption, StringView ACaptionBis, TypeCodeChar AImgAssistance);
  virtual ~TActionAssistance();
  TActionAssistance(const TActionAssistance&) = delete;
  TActionAssistance& operator=(const TActionAssistance&) = delete;

  const String& GetCaption() const { return FCaption; }
  const String& GetCaptionBis() const { return FCaptionBis; }
  TypeCodeChar GetImgAssistance() const { return FImgAssistance; }
  TypeLookBouton GetLookBouton() const { return FLookBouton; }

  virtual TypeGenreVisibiliteActionAssistance Visibilite() = 0;
  virtual void Execute() = 0;

 private:
  String FCaption;
  String FCaptionBis;
  TypeCodeChar FImgAssistance;
  TypeLookBouton FLookBouton;
};

// Opens an action's page on the desktop, which refuses anything but a web or mail address; a
// refusal raises "Impossible de lancer %0:s (%1:d - %2:s).".
void OuvrirPageAssistance(StringView AUrl);

// A current question: its page opens on the desktop (OuvrirPageAssistance).
class TActionQuestion : public TActionAssistance {
 public:
  TActionQuestion(StringView ACaption, TypeCodeChar AImgAssistance, TypeLookBouton ALookBouton,
                  StringView AUrl);

  const String& GetUrl() const { return FUrl; }
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override;

 private:
  String FUrl;
};

class TActionReponse : public TActionAssistance {
 public:
  using TActionAssistance::TActionAssistance;
};

class TActionService : public TActionAssistance {
 public:
  using TActionAssistance::TActionAssistance;
};

class TActionFooter : public TActionAssistance {
 public:
  enum TypeCtrlFooter : uint8_t { cfFlat, cfLien };

  TActionFooter(StringView ACaption, TypeCodeChar AImgAssistance, TypeLookBouton ALookBouton,
                TypeCtrlFooter ACtrlFooter);

  TypeCtrlFooter GetCtrlFooter() const { return FCtrlFooter; }

 private:
  TypeCtrlFooter FCtrlFooter;
};

template <class T>
using TActionsAssistance = std::vector<std::unique_ptr<T>>;

// What a screen offers in its assistance panel. Each call makes new actions, which the caller owns.
class IFournisseurActionsAssistance : public IInterface {
 public:
  static constexpr TGUID IID{"{373B28FD-6C1C-40D1-9FED-C7E4196BC354}"};
  using Parent = IInterface;

  // The header picture, an image of the image cache.
  virtual String NomImageEnTete() = 0;
  virtual TActionsAssistance<TActionQuestion> Questions() = 0;
  virtual TActionsAssistance<TActionReponse> Reponses() = 0;
  virtual TActionsAssistance<TActionService> Services() = 0;
  virtual TActionsAssistance<TActionFooter> Footers() = 0;
  // Single actions the panel does not show; null when none.
  virtual std::unique_ptr<TActionAssistance> ActionContact() = 0;
  virtual std::unique_ptr<TActionAssistance> ActionCompteClient() = 0;
  virtual std::unique_ptr<TActionAssistance> ActionTelechargement() = 0;
};
