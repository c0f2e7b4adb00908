#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Noyau/Messages.h"
#include "CommunProduits/Application/ApplicationBoiteAOutils.h"
#include "CommunProduits/Base/String.h"

class IBouclePrincipale;

// Window handles and their messages. A handle is a 64-bit number handed out increasingly from
// $10000 and never reused in the process: a message posted to a window that has gone is dropped,
// never delivered to a newer window. Each handle carries a class name and a window procedure.
//
// Thread: the main thread, PostMessage and RegisterWindowMessage apart (any thread).

using TProcedureFenetre = std::function<void(TMessage& AMessage)>;
using UINT_PTR = uint64_t;

// A new window handle; the procedure runs on the main thread for each message it receives.
HWND CreerFenetre(StringView AClasse, TProcedureFenetre AProcedure);
// Its timers and asynchronous selections end with it; posted messages still queued are dropped.
// An invalid handle is ignored.
void DetruireFenetre(HWND AFenetre);
bool IsWindow(HWND AFenetre);
// Empty for an invalid handle.
String GetClassName(HWND AFenetre);

// The calling thread's error of the last call that failed.
uint32_t GetLastError();
void SetLastError(uint32_t ACode);

// Any thread: queues the message (one FIFO queue for the process) and wakes the main thread.
// False, with error 1400, for an invalid handle; 0 is a message for the loop's message hook only.
bool PostMessage(HWND AFenetre, UINT AMessage, WPARAM AWParam, LPARAM ALParam);
// Main thread: the window procedure's Result, synchronously; 0 for an invalid handle.
LRESULT SendMessage(HWND AFenetre, UINT AMessage, WPARAM AWParam = 0, LPARAM ALParam = 0);
LRESULT DefWindowProc(HWND AFenetre, UINT AMessage, WPARAM AWParam, LPARAM ALParam);

// A message-only window ("TPUtilWindow") whose procedure is AMethode.
HWND AllocateHWnd(TProcedureFenetre AMethode);
void DeallocateHWnd(HWND AFenetre);

// One number per name, case ignored, from $C000, for the process's life.
UINT RegisterWindowMessage(StringView ANom);

// WM_TIMER (WParam AId) every AIntervalle ms (10 at least) on the loop timers; the same window and
// id restart the period. AId, or 1 when AId is 0; 0 and error 1400 for an invalid handle.
UINT_PTR SetTimer(HWND AFenetre, UINT_PTR AId, UINT AIntervalle);
bool KillTimer(HWND AFenetre, UINT_PTR AId);

// The asynchronous selection of a descriptor: while AEvenements has the read bit (1), AMessage is
// posted to AFenetre with WParam the descriptor and LParam 1 when it becomes readable; the watch
// then pauses until that message's procedure has returned, so that one readable burst gives one
// message. AEvenements 0 ends it, as does the window's end. 0, or -1 and the error (1400 for an
// invalid handle, 10022 without a windows loop); a descriptor the loop cannot watch raises.
inline constexpr int32_t FD_READ = 1;
int SelectionAsynchrone(int ADescripteur, HWND AFenetre, UINT AMessage, int32_t AEvenements);

// For the windows loop: the loop whose descriptor watch the selections use (null: none), and the
// hook every message taken from the queue goes through before it is dispatched.
void InstallerBoucleFenetres(IBouclePrincipale* ABoucle);
void InstallerSurMessage(IApplicationBoiteAOutils::TypeSurMessage ASurMessage);
// Takes the oldest posted message to a live window (or to none) and processes it: the hook, then,
// unless handled, its window procedure. False when the queue held none.
bool TraiterMessagePoste();
// The hook then the procedure, for a message of the loop's own (WM_TIMER).
void TraiterMessage(TMsg& AMessage);
