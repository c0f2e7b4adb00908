#pragma once

// A subscriber of an interlocutor that hands the events its owner follows to the owner, and
// ignores the others. The owner names one capture-less routine per event it follows, which may
// call its private members; values it keeps per subscription (the interlocutor watched...) come
// back to each routine after the owner. An owner that may go before the interlocutor lets go of
// the subscriber calls Oublier when it goes: later events reach nothing. Main thread.

#include <tuple>
#include <utility>

#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"

template <class TProprietaire, class... TValeurs>
class TAbonneInterlocuteurDelegue final : public TAbonneInterlocuteurMuet {
 public:
  template <class... TArguments>
  using TypeRoutine = void (*)(TProprietaire&, const TValeurs&..., TArguments...);

  // The events left null are ignored.
  struct TypeRoutines {
    TypeRoutine<const IPtr<IInterlocuteur>&> Connexion = nullptr;
    TypeRoutine<const IPtr<IInterlocuteur>&> Deconnexion = nullptr;
    TypeRoutine<const IPtr<IInterlocuteur>&, const String&, TypeGenresErreurInterlocuteur> Erreur =
        nullptr;
    TypeRoutine<const String&> Trace = nullptr;
    TypeRoutine<const TGUID&, TPossede<TExceptionParametre>&> VerificationContraintes = nullptr;
    TypeRoutine<const TGUID&> AjoutIdentifiantImage = nullptr;
    TypeRoutine<> ActivationConnecteur = nullptr;
    TypeRoutine<> DesactivationConnecteur = nullptr;
  };

  TAbonneInterlocuteurDelegue(TProprietaire& AProprietaire, const TypeRoutines& ARoutines,
                              TValeurs... AValeurs)
      : FProprietaire(&AProprietaire), FRoutines(ARoutines), FValeurs(std::move(AValeurs)...) {}

  void Oublier() { FProprietaire = nullptr; }

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    Appeler(FRoutines.Connexion, AInterlocuteur);
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    Appeler(FRoutines.Deconnexion, AInterlocuteur);
  }
  void SurErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const String& AMessage,
                 TypeGenresErreurInterlocuteur AGenres) override {
    Appeler(FRoutines.Erreur, AInterlocuteur, AMessage, AGenres);
  }
  void SurTrace(const String& AMessage) override { Appeler(FRoutines.Trace, AMessage); }
  void SurVerificationContraintesApplicatives(const TGUID& AImage,
                                              TPossede<TExceptionParametre>& AException) override {
    Appeler(FRoutines.VerificationContraintes, AImage, AException);
  }
  void SurAjoutIdentifiantImage(const TGUID& AImage) override {
    Appeler(FRoutines.AjoutIdentifiantImage, AImage);
  }
  void SurActivationConnecteur() override { Appeler(FRoutines.ActivationConnecteur); }
  void SurDesactivationConnecteur() override { Appeler(FRoutines.DesactivationConnecteur); }

 private:
  template <class TRoutine, class... TArguments>
  void Appeler(TRoutine ARoutine, TArguments&... AArguments) {
    if (!ARoutine || !FProprietaire) return;
    std::apply(
        [&](const TValeurs&... AValeurs) { ARoutine(*FProprietaire, AValeurs..., AArguments...); },
        FValeurs);
  }

  TProprietaire* FProprietaire;  // none once forgotten
  const TypeRoutines FRoutines;
  const std::tuple<TValeurs...> FValeurs;
};
