#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/DelaiBoite.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"

// Message boxes carrying, under their HTML message, check boxes, radio buttons and extra buttons
// stacked in a panel, and one check box at the bottom; variants close themselves after a
// countdown. Callers fill them and read the user's choices through INCheckBoxable, before the
// box is freed. Main thread.

// The buttons callers add to a box, kept at their own width at the left.
class TButtonChoix : public TKzButton {
 public:
  KZ_CLASSE(TButtonChoix, TKzButton)
  using TKzButton::TKzButton;
};

// The texts of a box, in their order.
enum TypeTexteNCheckBox : uint8_t {
  tncTitreMessage,
  tncTexteMessage,
  tncTitreQuestion,
  tncTexteQuestion,
  tncTexteCheckBoxBas
};
inline constexpr int32_t kNombreTextesNCheckBox = tncTexteCheckBoxBas + 1;

// The body of the boxes: the viewer with the message, the panel of added controls and the bottom
// check box, top to bottom; never higher than 450 pixels (96 dpi), the viewer scrolling.
class TFrameNCheckBox : public TKzFrame {
 public:
  KZ_CLASSE(TFrameNCheckBox, TKzFrame)
  TFrameNCheckBox(TCleComposant ACle, TComponent* AOwner);

  // ANom, else the caption, names the control; inserted at APosition when within the list, else
  // appended. ANiveau indents it by 3 pixels a level (96 dpi).
  void AjouterControle(TControl* AControle, const String& ANom, int32_t APosition,
                       int32_t ANiveau, const String& ATexte, bool AChecked,
                       const TNotifyEvent& AOnClick);
  // Stored trimmed, the message rebuilt only when it changed; another number only rebuilds.
  void SetTexte(int32_t ANumero, const String& ATexte);
  const String& GetTexte(TypeTexteNCheckBox ANumero) const { return FTextes.at(ANumero); }
  void PlacerControles();
  void ReconstruireMessage();
  // The first control of that name, case ignored; null when none.
  TControl* TrouverControle(const String& ANom) const;
  int32_t NbControlesVisibles() const;
  // Empty when there is none.
  String NomIemeControleVisible(uint32_t AIeme) const;

  bool DisplayHTML = false;
  // The HTML the message was last built from.
  const String& GetHtml() const { return FHtml; }
  TKzHTMLViewer* GetHTMLViewer() const { return FHTMLViewer; }
  TKzSkinPanel* GetPanelCheckBox() const { return FPanelCheckBox; }
  TKzCheckBox* GetCheckBoxBas() const { return FCheckBoxBas; }
  bool GetCheckBoxBasChecked() const { return FCheckBoxBas->GetChecked(); }
  void SetCheckBoxBasChecked(bool AValeur) { FCheckBoxBas->SetChecked(AValeur); }

 protected:
  void AfterConstruction() override;

 private:
  struct TControleNomme {
    String Nom;
    TControl* Controle;  // parented to the panel
  };

  TKzHTMLViewer* FHTMLViewer = nullptr;
  TKzSkinPanel* FPanelCheckBox = nullptr;
  TKzCheckBox* FCheckBoxBas = nullptr;
  std::vector<TControleNomme> FControles;  // in display order
  std::array<String, kNombreTextesNCheckBox> FTextes;
  String FHtml;
};

class INCheckBoxable : public IInterface {
 public:
  static constexpr TGUID IID{"{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}"};
  using Parent = IInterface;

  virtual void AjouterUneCheckBox(const String& ATexte, int32_t ANiveau, const String& ANom,
                                  int32_t APosition, bool AChecked,
                                  const TNotifyEvent& AOnClick) = 0;
  virtual void AjouterUnRadioButton(const String& ATexte, int32_t ANiveau, const String& ANom,
                                    int32_t APosition, bool AChecked,
                                    const TNotifyEvent& AOnClick) = 0;
  virtual void AjouterUnBouton(const String& ATitre, const String& ANom, int32_t APosition,
                               const TNotifyEvent& AOnClick) = 0;
  // A name of a button raises EInvalidCast; an unknown name reads False or nothing and sets
  // nothing.
  virtual bool GetCheckBoxChecked(const String& ANom) = 0;
  virtual void SetCheckBoxChecked(const String& ANom, bool AValeur) = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(const String& ANom) = 0;
  virtual void SetCheckBoxOnClick(const String& ANom, const TNotifyEvent& AValeur) = 0;
  // Any kind of control.
  virtual bool GetCheckBoxEnabled(const String& ANom) = 0;
  virtual void SetCheckBoxEnabled(const String& ANom, bool AValeur) = 0;
  // The visible controls, buttons included.
  virtual uint32_t GetNbCheckBox() = 0;
  virtual String GetNomIemeCheckBoxVisible(uint32_t AIeme) = 0;
  virtual String GetTitreMessage() = 0;
  virtual void SetTitreMessage(const String& AValeur) = 0;
  virtual String GetTexteMessage() = 0;
  virtual void SetTexteMessage(const String& AValeur) = 0;
  virtual String GetTitreQuestion() = 0;
  virtual void SetTitreQuestion(const String& AValeur) = 0;
  virtual String GetTexteQuestion() = 0;
  virtual void SetTexteQuestion(const String& AValeur) = 0;
  virtual String GetTexteCheckBoxBas() = 0;
  virtual void SetTexteCheckBoxBas(const String& AValeur) = 0;
  virtual bool GetCheckBoxBasChecked() = 0;
  virtual void SetCheckBoxBasChecked(bool AValeur) = 0;
  virtual bool GetCheckBoxBasEnabled() = 0;
  virtual void SetCheckBoxBasEnabled(bool AValeur) = 0;
  // The message is rebuilt with the new flag at the next text change.
  virtual bool GetDisplayHTML() = 0;
  virtual void SetDisplayHTML(bool AValeur) = 0;
  virtual TKzHTMLViewer* GetHtmlViewer() = 0;
};

// How callers fill a box's frame; every change refits the box. Its count is its box's.
class TKzCustomNCheckBox : public TImplemente<TObjetInterfacable, INCheckBoxable> {
 public:
  KZ_CLASSE(TKzCustomNCheckBox, TObjetInterfacable)
  TKzCustomNCheckBox(TKzCustomBoiteDeDialogue* AParent, TFrameNCheckBox* AFrame);

  void AjouterUneCheckBox(const String& ATexte, int32_t ANiveau, const String& ANom,
                          int32_t APosition, bool AChecked, const TNotifyEvent& AOnClick) override;
  void AjouterUnRadioButton(const String& ATexte, int32_t ANiveau, const String& ANom,
                            int32_t APosition, bool AChecked,
                            const TNotifyEvent& AOnClick) override;
  void AjouterUnBouton(const String& ATitre, const String& ANom, int32_t APosition,
                       const TNotifyEvent& AOnClick) override;
  bool GetCheckBoxChecked(const String& ANom) override;
  void SetCheckBoxChecked(const String& ANom, bool AValeur) override;
  TNotifyEvent GetCheckBoxOnClick(const String& ANom) override;
  void SetCheckBoxOnClick(const String& ANom, const TNotifyEvent& AValeur) override;
  bool GetCheckBoxEnabled(const String& ANom) override;
  void SetCheckBoxEnabled(const String& ANom, bool AValeur) override;
  uint32_t GetNbCheckBox() override;
  String GetNomIemeCheckBoxVisible(uint32_t AIeme) override;
  String GetTitreMessage() override { return FFrameNCheck->GetTexte(tncTitreMessage); }
  void SetTitreMessage(const String& AValeur) override { ChangerTexte(tncTitreMessage, AValeur); }
  String GetTexteMessage() override { return FFrameNCheck->GetTexte(tncTexteMessage); }
  void SetTexteMessage(const String& AValeur) override { ChangerTexte(tncTexteMessage, AValeur); }
  String GetTitreQuestion() override { return FFrameNCheck->GetTexte(tncTitreQuestion); }
  void SetTitreQuestion(const String& AValeur) override {
    ChangerTexte(tncTitreQuestion, AValeur);
  }
  String GetTexteQuestion() override { return FFrameNCheck->GetTexte(tncTexteQuestion); }
  void SetTexteQuestion(const String& AValeur) override {
    ChangerTexte(tncTexteQuestion, AValeur);
  }
  String GetTexteCheckBoxBas() override { return FFrameNCheck->GetTexte(tncTexteCheckBoxBas); }
  void SetTexteCheckBoxBas(const String& AValeur) override {
    ChangerTexte(tncTexteCheckBoxBas, AValeur);
  }
  bool GetCheckBoxBasChecked() override { return FFrameNCheck->GetCheckBoxBasChecked(); }
  void SetCheckBoxBasChecked(bool AValeur) override { FFrameNCheck->SetCheckBoxBasChecked(AValeur); }
  bool GetCheckBoxBasEnabled() override { return FFrameNCheck->GetCheckBoxBas()->GetEnabled(); }
  void SetCheckBoxBasEnabled(bool AValeur) override {
    FFrameNCheck->GetCheckBoxBas()->SetEnabled(AValeur);
  }
  bool GetDisplayHTML() override { return FFrameNCheck->DisplayHTML; }
  void SetDisplayHTML(bool AValeur) override;
  TKzHTMLViewer* GetHtmlViewer() override { return FFrameNCheck->GetHTMLViewer(); }

  TFrameNCheckBox* GetFrame() const { return FFrameNCheck; }

 private:
  void ChangerTexte(TypeTexteNCheckBox ANumero, const String& AValeur);
  void Ajuster();
  // The named check box or radio button; EInvalidCast for a button.
  TCheckBox* CaseNommee(const String& ANom) const;

  TKzCustomBoiteDeDialogue* FParent;  // the box, which owns the frame and this object
  TFrameNCheckBox* FFrameNCheck;
};

// A frame without owner, for the box that embeds it to take.
TFrameNCheckBox* CreerFrameNCheckBox();

// What the three boxes share: the frame as their control and the check-box object, offered as
// INCheckBoxable.
template <class Base>
class TAvecNCheckBox : public Base {
 public:
  // The frame made first, as the box's control, then owned by the box.
  template <class... A>
  TAvecNCheckBox(TCleComposant ACle, TComponent* AOwner, A&&... AArgs)
      : Base(ACle, AOwner, std::forward<A>(AArgs)..., CreerFrameNCheckBox()),
        FNCheck(Creer<TKzCustomNCheckBox>(this,
                                          static_cast<TFrameNCheckBox*>(this->GetControle()))) {
    this->InsertComponent(FNCheck->GetFrame());
    FNCheck->SetConteneur(this->CommeInterface(), true);
  }

  TKzCustomNCheckBox* GetNCheckBox() const { return FNCheck; }

 protected:
  void AvantDestruction() override {
    FNCheck->SetConteneur(nullptr, false);
    Detruire(FNCheck);
    Base::AvantDestruction();
  }
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override {
    if (AIid == INCheckBoxable::IID) {
      INCheckBoxable* interface = FNCheck;
      interface->_AddRef();
      *AObjet = interface;
      return true;
    }
    return Base::TrouverInterface(AIid, AObjet);
  }

 private:
  TKzCustomNCheckBox* FNCheck;  // owned
};

class TKzSkinBoiteDeDialogueNCheckBox : public TAvecNCheckBox<TKzBoiteDeDialogueGenerale> {
 public:
  KZ_CLASSE(TKzSkinBoiteDeDialogueNCheckBox, TKzBoiteDeDialogueGenerale)
  TKzSkinBoiteDeDialogueNCheckBox(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons,
                                  StringView ATitre);

 protected:
  // At the end of the making.
  virtual void CompleterCreation() {}
  void ApresCreation() override;
};

// "Confirmation - " and the application's name.
class TKzConfirmationNCheckBox : public TAvecNCheckBox<TKzConfirmation> {
 public:
  KZ_CLASSE(TKzConfirmationNCheckBox, TKzConfirmation)
  TKzConfirmationNCheckBox(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons);
};

// "Information - " and the application's name; the buttons given and [Fermer].
class TKzInformationNCheckBox : public TAvecNCheckBox<TKzInformation> {
 public:
  KZ_CLASSE(TKzInformationNCheckBox, TKzInformation)
  TKzInformationNCheckBox(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons);

 protected:
  void InitialiserGenre() override;

 private:
  TKzBDBoutons FBoutonsDemandes;
};

// The countdown variants: their TKzCustomDelai, made once the box is, offered as IDelai.
template <class Base>
class TAvecDelai : public Base {
 public:
  using Base::Base;

  TKzCustomDelai* GetDelai() const { return FDelai; }

 protected:
  void CreerDelai() { CreerComposantDans(FDelai, this); }
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override {
    if (AIid == IDelai::IID && FDelai) {
      IDelai* interface = FDelai;
      interface->_AddRef();
      *AObjet = interface;
      return true;
    }
    return Base::TrouverInterface(AIid, AObjet);
  }

 private:
  TKzCustomDelai* FDelai = nullptr;  // owned as a component
};

class TKzSkinBoiteDeDialogueNCheckBoxAvecDelai
    : public TAvecDelai<TKzSkinBoiteDeDialogueNCheckBox> {
 public:
  KZ_CLASSE(TKzSkinBoiteDeDialogueNCheckBoxAvecDelai, TKzSkinBoiteDeDialogueNCheckBox)
  using TAvecDelai::TAvecDelai;

 protected:
  void CompleterCreation() override;
};

class TKzConfirmationNCheckBoxAvecDelai : public TAvecDelai<TKzConfirmationNCheckBox> {
 public:
  KZ_CLASSE(TKzConfirmationNCheckBoxAvecDelai, TKzConfirmationNCheckBox)
  using TAvecDelai::TAvecDelai;

 protected:
  void InitialiserGenre() override;
};

class TKzInformationNCheckBoxAvecDelai : public TAvecDelai<TKzInformationNCheckBox> {
 public:
  KZ_CLASSE(TKzInformationNCheckBoxAvecDelai, TKzInformationNCheckBox)
  using TAvecDelai::TAvecDelai;

 protected:
  void InitialiserGenre() override;
};
