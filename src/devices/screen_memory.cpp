// Marking the screen image's shared memory for removal as soon as the X server holds it.
#include "devices/screen_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

bool release_screen_memory()
{
    shm_info info;
    const int highest = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    if (highest < 0)
        return true;
    bool all = true;
    for (int index = 0; index <= highest; ++index) {
        shmid_ds ds;
        const int id = shmctl(index, SHM_STAT, &ds);
        // Only our own private segments: a keyed one (ALSA's mixer) is shared with others.
        if (id < 0 || ds.shm_cpid != getpid() || ds.shm_perm.__key != IPC_PRIVATE || (ds.shm_perm.mode & SHM_DEST))
            continue;
        // Ours and the server's: before the server holds it, removing it would lose the picture.
        if (ds.shm_nattch < 2) {
            all = false;
            continue;
        }
        ds.shm_perm.mode = 0600;
        shmctl(id, IPC_SET, &ds);
        shmctl(id, IPC_RMID, nullptr);
    }
    return all;
}
