#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// The process's registry of application services: one list per (trigger, priority), each in
// registration order, holding counted references. Invoquer runs a trigger's lists once.
//
// Thread: main thread only, no lock (debug builds check it). Re-entrance: a service may add or
// remove services, or run a nested wait that invokes again, from inside its own run; lists are
// walked over snapshots, so such changes take effect at the next pass, and a service removed
// meanwhile lives until its call returns.
//
// While the main loop is not active (console programs, and GUI programs before their main loop),
// Ajouter and Invoquer serve dsiBouclePrincApp as dsiIdle; Enlever, Arreter and GetArretEnCours
// take the trigger as given.
class TServicesApplication : public TClasseFinalisable {
 public:
  // Registers the service, or moves it when it was registered (then False). Raises Exception
  // TexteArretApplication(), changing nothing, when ADeclenchement (as given) was stopped.
  static bool Ajouter(const IPtr<IServiceVesk>& AServiceVesk,
                      TypeDeclenchementServiceVesk ADeclenchement,
                      TypePrioriteServiceVesk APriorite, bool AActiverService);
  // Removes the service from each trigger (at most one list each); False when not found. The
  // active flag is left alone.
  static bool Enlever(IServiceVesk* AServiceVesk);
  // Runs every active service of the trigger that is not already running further up the stack,
  // by priority then registration order. True when every service that ran returned True (or none
  // ran). A service raising an Exception or a std::exception is skipped, the others still run;
  // other exceptions propagate.
  static bool Invoquer(TypeDeclenchementServiceVesk ADeclenchement);
  // Stops a trigger for good: its services get SetActif(False) in list order and leave the lists.
  // A service raising there does not spare the others from either; the first such exception is
  // raised again at the end.
  static void Arreter(TypeDeclenchementServiceVesk ADeclenchement);
  static bool GetArretEnCours(TypeDeclenchementServiceVesk ADeclenchement);

  // Set by the GUI application while its main loop exists.
  static bool GetBouclePrincipaleActive() { return FBouclePrincipaleActive; }
  static void SetBouclePrincipaleActive(bool AActive) { FBouclePrincipaleActive = AActive; }

  // Early finalisation: releases every service left. Stops and the main-loop flag stay.
  static void Finaliser();
  // Back to the process's start: no list, no trigger stopped, no main loop. For test fixtures,
  // which run many application lives in one process.
  static void Reinitialiser();

 private:
  using Liste = std::vector<IPtr<IServiceVesk>>;
  using ListesDeclenchement = std::array<Liste, 3>;   // by priority
  using Listes = std::array<ListesDeclenchement, 2>;  // by trigger

  static Listes& CreerListes();
  static TypeDeclenchementServiceVesk Effectif(TypeDeclenchementServiceVesk ADeclenchement);

  static std::unique_ptr<Listes> FListes;  // null until first use
  static std::array<bool, 2> FArretEnCours;
  static bool FBouclePrincipaleActive;
  // Snapshot buffers of the passes under way, by nesting level (stable addresses).
  static std::deque<Liste> FInstantanes;
  static size_t FProfondeur;
};
