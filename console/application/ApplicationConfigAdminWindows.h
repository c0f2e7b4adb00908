#pragma once

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/ApplicationVeskVcl.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

class TFicheConfigAdminWindows;

// The administration tool as a program of its own ("CONFIG_ADMIN_WINDOWS", then the record's
// text), for root at a desktop: its plain form does what the record asks and shows its pages; the
// program ends when the form closes or another instance asks all to stop, or at once when there
// is nothing to show. An empty record shows every page under the executable's name; a malformed
// one fails the start ("Paramètre incorrect", exit code 1). When the record asks it, the program
// makes itself known to the machine's update service while it runs. Main thread.
class TApplicationConfigAdminWindows final : public TApplicationVeskVcl {
 public:
  TApplicationConfigAdminWindows(const IPtr<IInformationApplication>& AInformation,
                                 StringView AParametresSerialises);
  ~TApplicationConfigAdminWindows() override;

  const String& GetParametresSerialises() const { return FParametresSerialises; }
  const TypeParamConfigAdminWindows& GetParametres() const { return FParametres; }
  TFicheConfigAdminWindows* GetFiche() const { return FFiche; }

 protected:
  void Initialiser() override;
  void Demarrer() override;
  void Arreter() override;
  void Finaliser() override;

 private:
  void FicheClose(TObject* ASender, TCloseAction& AAction);
  void Terminer();

  const String FParametresSerialises;
  TypeParamConfigAdminWindows FParametres;
  TFicheConfigAdminWindows* FFiche = nullptr;
  IPtr<IClientSvcMaj> FClientSvcMaj;
};
