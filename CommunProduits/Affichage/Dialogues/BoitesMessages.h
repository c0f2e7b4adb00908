#pragma once

#include <deque>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// The console's message boxes: borderless dialogs under a coloured title band with an icon,
// framed in the band's colour. Information boxes are stackable: while another message box is on
// screen they wait in a queue that the idle loop shows one at a time. Main thread.

class IGestionEmpilable : public IInterface {
 public:
  static constexpr TGUID IID{"{026E9895-F86C-4C04-83E3-C974CDAEFD62}"};
  using Parent = IInterface;

  virtual void SetEmpilable(bool AValeur) = 0;
};

class TKzCustomMessage : public TImplemente<TKzCustomBoiteDeDialogue, IGestionEmpilable> {
 public:
  KZ_CLASSE(TKzCustomMessage, TKzCustomBoiteDeDialogue)
  TKzCustomMessage(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons, StringView ATitre,
                   TControl* AControle);

  // A stackable box goes through the queue: with AAttendre the call returns once the queue is
  // drained (this box included), without it at once, the box freeing itself when closed. Any
  // other box shows at once, then the queued ones.
  void Executer(bool AAttendre) override;
  void SetEmpilable(bool AValeur) override { FEmpilable = AValeur; }
  bool GetEmpilable() const { return FEmpilable; }
  void SetImageTitre(const TypeInfoChar& AGlyphe);
  void SetCouleurTitre(TColor ACouleur);
  TKzPanelTitre* GetPanneauTitre() const { return FPanneauTitre; }
  // Freed after its modal showing; set for boxes queued without waiting.
  bool GetLibererApresAffichage() const { return FLibererApresAffichage; }
  // Never the form new dialogs belong to.
  bool EstModale() override { return false; }
  // The help button made, with its tip's title, when a help key is set and the tip service is
  // there, and freed otherwise.
  void PreparerAffichage() override;

 protected:
  // The kind's title colour, icon and stackability; none here.
  virtual void InitialiserGenre() { FEmpilable = false; }
  virtual void AppliquerBoutonParDefaut() { ChoisirBoutonParDefaut(); }
  // "&Fermer" alone, else "&Oui", takes the focus.
  virtual void ChoisirBoutonParDefaut();

  void CreerEntete() override;
  int32_t HauteurEntete() override;
  void SetTitre(StringView ATitre) override;
  void InitialiserFiche() override;
  void AvantDestruction() override;
  void WndProc(TMessage& AMessage) override;
  // The border band follows the spacing, so that the frame stays in it.
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void TitreSourisEnfoncee(TObject* ASender, uint16_t ABouton, TPoint APoint);
  void PeindreCadre(TCanvas& ACanvas);

  bool FEmpilable = false;
  bool FLibererApresAffichage = false;
  TKzPanelTitre* FPanneauTitre = nullptr;
};

// "Information - " and the application's name; [Fermer]; stackable.
class TKzInformation : public TKzCustomMessage {
 public:
  KZ_CLASSE(TKzInformation, TKzCustomMessage)
  TKzInformation(TCleComposant ACle, TComponent* AOwner, TControl* AControle);

 protected:
  void InitialiserGenre() override;
};

// "Confirmation - " and the application's name; the buttons given.
class TKzConfirmation : public TKzCustomMessage {
 public:
  KZ_CLASSE(TKzConfirmation, TKzCustomMessage)
  TKzConfirmation(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons,
                  TControl* AControle);

 protected:
  void InitialiserGenre() override;
};

// A tip: its own title; [Fermer].
class TKzMrFiche : public TKzCustomMessage {
 public:
  KZ_CLASSE(TKzMrFiche, TKzCustomMessage)
  TKzMrFiche(TCleComposant ACle, TComponent* AOwner, StringView ATitre, TControl* AControle);

 protected:
  void InitialiserGenre() override;
};

// The application's name from the application-information service, else the executable's file
// name without extension.
String TitreApplication();

// The queue of message boxes waiting for the screen, an idle service (first priority) that never
// runs again from inside a modal loop it started. Owns none of the boxes: a box leaving the
// queue or the shown list is forgotten there when destroyed.
class TPileMessagesEnAttente final : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TPileMessagesEnAttente, TServiceVeskNonReentrant)
  // Registered with the application services, active.
  TPileMessagesEnAttente();
  ~TPileMessagesEnAttente() override;

  void Empiler(TKzCustomMessage* AMessage) { FFile.push_back(AMessage); }
  // The oldest queued box; null when none.
  TKzCustomMessage* Depiler();
  bool NonVide() const { return !FFile.empty(); }
  // Shown modally, listed as shown meanwhile.
  void Afficher(TKzCustomMessage* AMessage);
  // The queued boxes, one after the other.
  void AfficherEnAttente();
  // The last visible box of the shown list.
  bool MessageAffiche(TKzCustomMessage*& AMessage) const;
  void Oublier(TKzCustomMessage* AMessage);
  // At idle time: the queue when no box is visible.
  bool Executer() override;

 private:
  std::deque<TKzCustomMessage*> FFile;
  std::vector<TKzCustomMessage*> FAffiches;
};

class TSingletonPileMessagesEnAttente : public TClasseFinalisable {
 public:
  static TPileMessagesEnAttente* GetInstance();
  // Null until the first GetInstance.
  static TPileMessagesEnAttente* InstanceExistante() { return FInstance; }
  static void Finaliser();

 private:
  static TPileMessagesEnAttente* FInstance;
};
