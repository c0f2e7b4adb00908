#pragma once

#include <functional>
#include <span>
#include <vector>

#include "CommunProduits/Application/ApplicationVesk.h"

// What an application object's start step registers, undone in exact reverse order by its stop
// step: each registration goes with the undo actions given beside it (a subscription withdrawn, a
// field released), so that a start step failing half-way leaves exactly its own done steps to undo.
// A few services must go before the others (the sessions end before anything they use): their
// entry is released early by its GUID.
//
// Thread: the application object's.
class TEnregistrementsExtensions {
 public:
  explicit TEnregistrementsExtensions(TApplicationVesk& AApplication)
      : FApplication(AApplication) {}
  TEnregistrementsExtensions(const TEnregistrementsExtensions&) = delete;
  TEnregistrementsExtensions& operator=(const TEnregistrementsExtensions&) = delete;

  // AAvantRetrait runs just before the removal (a service emptied before it goes).
  void Ajouter(const TGUID& AGuid, const IPtr<IInterface>& AExtension,
               std::function<void()> AAvantRetrait = {});
  // One object under several GUIDs; removed under all of them at once.
  void Ajouter(std::span<const TGUID> AGuids, const IPtr<IInterface>& AExtension);
  // An undo with no registration of its own, run at its place in the reverse order.
  void AjouterAnnulation(std::function<void()> AAnnulation);

  // Undoes now the entry registered under AGuid, if any, ahead of the reverse order.
  void LibererAvantLesAutres(const TGUID& AGuid);
  // Undoes every entry, last first. Each runs even when one before it raised; the first failure
  // goes on afterwards.
  void Finaliser();

 private:
  struct TEntree {
    std::vector<TGUID> Guids;  // empty for an undo alone; the first one removes them all
    std::function<void()> Annulation;
  };
  void Annuler(TEntree& AEntree);

  TApplicationVesk& FApplication;  // not owned: it owns this record
  std::vector<TEntree> FEntrees;
};
