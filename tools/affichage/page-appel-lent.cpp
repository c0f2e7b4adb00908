/*
 * Puts on a form a button that starts a slow remote call and waits for it, reporting the outcome
 * as a text line. CreerPageAppelLent makes a page component that holds the connection, and the
 * button's click runs SurClic on it. The connection is given a TPatienceDemo, which watches the
 * wait window and writes a line when it appears.
 */
#include "tools/affichage/page-appel-lent.h"

#include <memory>
#include <utility>

#include "CommunProduits/Affichage/Dialogues/MerePatience.h"
#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"
#include "tools/appels/ConnexionAppels.h"

namespace {

// The wait handler that tells when its window shows, with where to click to interrupt.
class TPatienceDemo final : public TPatienceInterlocuteur {
 public:
  KZ_CLASSE(TPatienceDemo, TPatienceInterlocuteur)
  TPatienceDemo(bool AAvecInterruption, std::function<void(const std::string&)> ALigne)
      : TPatienceInterlocuteur(AAvecInterruption), FLigne(std::move(ALigne)) {}

 protected:
  // Compares the window's visibility with that of the previous check, so a line is written only on
  // the change from hidden to visible. Once a check finds it hidden, FAnnoncee falls back to false
  // and the next showing is announced again.
  void VerifierAttentes() override {
    TPatienceInterlocuteur::VerifierAttentes();
    IProgression* progression = GetProgression();
    const bool visible = progression && progression->GetVisible();
    if (visible && !FAnnoncee) Annoncer();
    FAnnoncee = visible;
  }

 private:
  // Takes the first visible wait window among the screen's forms and writes its interrupt button's
  // top left corner, in screen coordinates, then its width and height.
  void Annoncer() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i) {
      auto* fenetre = dynamic_cast<TKzMerePatience*>(Screen()->GetForms(i));
      if (!fenetre || !fenetre->GetVisible()) continue;
      fenetre->SetCaption(u"Attente appel lent");
      const TKzButton& bouton = *fenetre->GetBoutonInterrompre();
      const TPoint origine = bouton.ClientToScreen({0, 0});
      FLigne("attente " + std::to_string(origine.X) + " " + std::to_string(origine.Y) + " " +
             std::to_string(bouton.GetWidth()) + " " + std::to_string(bouton.GetHeight()));
      return;
    }
  }

  std::function<void(const std::string&)> FLigne;
  bool FAnnoncee = false;
};

// The page's connection and handler, owned by the form.
class TPageAppelLent final : public TComponent {
 public:
  KZ_CLASSE(TPageAppelLent, TComponent)
  TPageAppelLent(TCleComposant ACle, TComponent* AOwner, const String& ATube,
                 const IPtr<IAttente>& AAttente, bool AAvecInterruption,
                 std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner),
        FLigne(std::move(ALigne)),
        FConnexion(std::make_unique<TConnexionAppels>(
            ATube, AAttente,
            IPtr<IGestionAttenteMaxInterlocuteur>(
                Creer<TPatienceDemo>(AAvecInterruption, FLigne)))) {}

  void SurClic(TObject*) {
    // An Exception thrown by the call or the wait becomes a line here instead of leaving the click
    // handler, and "appel lent fini" is skipped.
    try {
      FConnexion->AppelLent().Patienter(kDelaiMaxAppelLentMs);
      FLigne("appel lent fini");
    } catch (const Exception& e) {
      FLigne("appel lent : " + EnUtf8(e.Message()));
    }
  }

 private:
  // Declared before FConnexion: members are initialised in this order, and FConnexion's
  // initialiser passes FLigne to the handler.
  std::function<void(const std::string&)> FLigne;
  std::unique_ptr<TConnexionAppels> FConnexion;
};

}  // namespace

TKzButton* CreerPageAppelLent(TForm& AFiche, const String& ATube, const IPtr<IAttente>& AAttente,
                              bool AAvecInterruption,
                              std::function<void(const std::string&)> ALigne) {
  auto* page = CreerComposant<TPageAppelLent>(&AFiche, ATube, AAttente, AAvecInterruption,
                                              std::move(ALigne));
  auto* bouton = CreerComposant<TKzButton>(&AFiche);
  bouton->SetParent(&AFiche);
  bouton->SetCaption(u"Appel lent");
  bouton->SetBounds(20, 20, 120, 28);
  bouton->OnClick = TNotifyEvent(page, &TPageAppelLent::SurClic);
  return bouton;
}
