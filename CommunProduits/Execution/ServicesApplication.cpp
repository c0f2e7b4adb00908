/*
 * Keeps counted references to services in lists by trigger and priority, and runs one trigger's
 * lists for each Invoquer call. Ajouter creates the lists on demand and goes through Enlever, so
 * adding a service again moves it. Invoquer and Arreter walk copies, because the services they
 * call may change the lists. FListes is null before first use and again after Finaliser, so
 * Enlever, Arreter and the loop of Invoquer test it.
 */
#include "CommunProduits/Execution/ServicesApplication.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

std::unique_ptr<TServicesApplication::Listes> TServicesApplication::FListes;
std::array<bool, 2> TServicesApplication::FArretEnCours{};
bool TServicesApplication::FBouclePrincipaleActive = false;
std::deque<TServicesApplication::Liste> TServicesApplication::FInstantanes;
size_t TServicesApplication::FProfondeur = 0;

TServicesApplication::Listes& TServicesApplication::CreerListes() {
  if (!FListes) {
    EnregistrerPourFinalisation<TServicesApplication>(cfFinalisationPrecoce);
    FListes = std::make_unique<Listes>();
  }
  return *FListes;
}

TypeDeclenchementServiceVesk TServicesApplication::Effectif(
    TypeDeclenchementServiceVesk ADeclenchement) {
  // Decided at each call, not stored: a service added for dsiBouclePrincApp before the main loop
  // goes to the idle list and stays there once the loop becomes active, unless it is added again.
  return ADeclenchement == dsiBouclePrincApp && !FBouclePrincipaleActive ? dsiIdle : ADeclenchement;
}

bool TServicesApplication::Ajouter(const IPtr<IServiceVesk>& AServiceVesk,
                                   TypeDeclenchementServiceVesk ADeclenchement,
                                   TypePrioriteServiceVesk APriorite, bool AActiverService) {
  assert(EstThreadPrincipal());
  // Tested before Enlever, so a refused service keeps the place it had.
  if (FArretEnCours[ADeclenchement]) throw Exception(TexteArretApplication());
  Listes& listes = CreerListes();
  // The caller's reference keeps the service alive between leaving its old list and entering the
  // new one.
  const bool trouve = Enlever(AServiceVesk.get());
  listes[Effectif(ADeclenchement)][APriorite].push_back(AServiceVesk);
  if (AActiverService) AServiceVesk->SetActif(true);
  return !trouve;
}

bool TServicesApplication::Enlever(IServiceVesk* AServiceVesk) {
  assert(EstThreadPrincipal());
  if (!FListes) return false;
  bool trouve = false;
  for (ListesDeclenchement& declenchement : *FListes) {
    for (Liste& liste : declenchement) {
      auto position = std::find_if(liste.begin(), liste.end(), [&](const IPtr<IServiceVesk>& s) {
        return s.get() == AServiceVesk;
      });
      if (position == liste.end()) continue;
      // Released after the list is consistent: the service's destructor may come back here.
      IPtr<IServiceVesk> enleve = std::move(*position);
      liste.erase(position);
      trouve = true;
      // Ends the search in this trigger only; the outer loop goes on to the next one.
      break;
    }
  }
  return trouve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceVesk ADeclenchement) {
  assert(EstThreadPrincipal());
  CreerListes();
  const TypeDeclenchementServiceVesk declenchement = Effectif(ADeclenchement);
  // One snapshot buffer per nesting level, kept between passes: a pass allocates nothing.
  if (FInstantanes.size() == FProfondeur) FInstantanes.emplace_back();
  // This reference survives deeper passes: a deque that grows at its end does not move its
  // elements, where a vector could.
  Liste& instantane = FInstantanes[FProfondeur];
  struct Niveau {
    Liste& Instantane;
    ~Niveau() {
      // Releases may free services, whose destructors may invoke again one level deeper.
      Instantane.clear();
      --FProfondeur;
    }
  } niveau{instantane};
  ++FProfondeur;
  bool resultat = true;
  // FListes is read again at each priority, since a service may have led to Finaliser during the
  // previous one.
  for (size_t priorite = 0; priorite < 3 && FListes; ++priorite) {
    const Liste& liste = (*FListes)[declenchement][priorite];
    if (liste.empty()) continue;
    instantane.assign(liste.begin(), liste.end());
    for (const IPtr<IServiceVesk>& service : instantane) {
      try {
        // Tested at the moment of the call, so a service that an earlier one deactivated in this
        // pass is skipped although the snapshot still holds it.
        if (service->GetActif() && service->EntrerNonReentrant()) {
          try {
            if (!service->Executer()) resultat = false;
          } catch (...) {
            // Catches every type, so that the entry is given back even for an exception the outer
            // handler lets through; otherwise the service would count as running from then on.
            service->SortirNonReentrant();
            throw;
          }
          service->SortirNonReentrant();
        }
      } catch (const std::exception&) {
        // The service is skipped; the pass goes on.
      }
    }
    // Drops the references before the next priority, so services removed during this one need not
    // wait for the end of the pass to be freed.
    instantane.clear();
  }
  return resultat;
}

void TServicesApplication::Arreter(TypeDeclenchementServiceVesk ADeclenchement) {
  assert(EstThreadPrincipal());
  // Raised before the walk, so a service cannot register again for this trigger from inside its
  // SetActif(false).
  FArretEnCours[ADeclenchement] = true;
  if (!FListes) return;
  std::exception_ptr premiereErreur;
  for (Liste& liste : (*FListes)[ADeclenchement]) {
    // SetActif(False) may re-enter (a service removes itself, or blocks on its worker): the walk
    // is over a snapshot, and only the services walked leave the list.
    const Liste instantane = liste;
    for (const IPtr<IServiceVesk>& service : instantane) {
      try {
        service->SetActif(false);
      } catch (const std::exception&) {
        if (!premiereErreur) premiereErreur = std::current_exception();
      }
    }
    for (const IPtr<IServiceVesk>& service : instantane) {
      // Searched again because the service may have left by itself during the first walk.
      auto position = std::find(liste.begin(), liste.end(), service);
      if (position != liste.end()) liste.erase(position);
    }
  }
  if (premiereErreur) std::rethrow_exception(premiereErreur);
}

bool TServicesApplication::GetArretEnCours(TypeDeclenchementServiceVesk ADeclenchement) {
  return FArretEnCours[ADeclenchement];
}

void TServicesApplication::Finaliser() {
  // Released outside the variable: a service's destructor may call Enlever.
  std::unique_ptr<Listes> listes = std::move(FListes);
}

void TServicesApplication::Reinitialiser() {
  Finaliser();
  FArretEnCours = {};
  FBouclePrincipaleActive = false;
}
