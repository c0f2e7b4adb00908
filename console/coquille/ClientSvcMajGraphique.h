#pragma once

#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

// The update client of a user: both runs ask before downloading and installing, tell why nothing
// was done, and never let an error reach their caller. Once the update service has asked the
// program to stop, every question answers No and nothing is shown. The update page of an
// administered server wraps itself in one, so the same questions drive a remote update. Main
// thread.
class TClientSvcMajGraphique : public TClientSvcMaj {
 public:
  KZ_CLASSE(TClientSvcMajGraphique, TClientSvcMaj)
  explicit TClientSvcMajGraphique(IPtr<IClientBasNiveauSvcMaj> AClientBasNiveau)
      : TClientSvcMaj(std::move(AClientBasNiveau)) {}

  bool LancerMajDerniereVersion(bool AAutomatique) override;
  // AConnexionPossible false: this version cannot connect to the server that needs AVersion,
  // so the question is asked even in an automatic run.
  bool LancerMajVersion(const TypeVersion& AVersion, bool AConnexionPossible,
                        bool AAutomatique) override;
  // A server's version is never launched here.
  bool TraiterVersionMajeure(const TypeVersion&) override { return false; }

 protected:
  // A Yes/No question; No without asking once a stop for the update was asked.
  bool Demander(StringView AQuestion);
  // A message with a single Close button, unless a stop for the update was asked.
  void Informer(StringView ATexte);

 private:
  // Downloads when needed, then installs unless other instances are running and the user keeps
  // them.
  void Installer(const TypeVersion& AVersion, bool ADisponible);
  // Raises the low-level client's reason when the program cannot stop now.
  void VerifierArretPossible();
  // An error of the questions, download or installation stretch, shown as it deserves.
  void SignalerEchecInstallation();
  // ArretPourMajDemande; when false, the scheduled update allowed.
  bool Resultat();
};

// The console's own client, registered under IClientSvcMaj and IClientSvcMajSecondaire: it also
// starts, or has the service install, the version a server needs when this one cannot connect.
class TClientSvcMajGraphiqueSecondaire final : public TClientSvcMajGraphique {
 public:
  KZ_CLASSE(TClientSvcMajGraphiqueSecondaire, TClientSvcMajGraphique)
  using TClientSvcMajGraphique::TClientSvcMajGraphique;

  // The compatible program launched and the console ended: true.
  bool TraiterVersionMajeure(const TypeVersion& AVersion) override;
};

// The path the update service gives for a version's program launched, its own folder as working
// folder, without shell; only an absolute path naming an existing regular executable file, else
// "Impossible de lancer %0:s (%1:d - %2:s)." is raised.
void LancerVersionCompatible(StringView AChemin);
