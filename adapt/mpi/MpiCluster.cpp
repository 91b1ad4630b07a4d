/*
 * Scores candidates over MPI. Rank 0 leads and every other rank serves. connect sends the setup to
 * every worker rank and gathers one READY answer from each before it hands out an MpiScorer.
 * MpiScorer::evaluate deals jobs to the ranks, matches each RESULT to the oldest job its rank
 * holds, and sends that rank the next job. Worker ranks loop in serve: SETUP builds a fresh
 * EvaluationWorker, JOB sends back a result, and STOP returns; the leader's destructor sends the
 * STOP. Every wait here polls with MPI_Iprobe through NappingWait instead of blocking inside a
 * receive.
 */
#include "adapt/mpi/MpiCluster.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <list>
#include <thread>

#include "adapt/EvaluationMessages.h"
#include "adapt/EvaluationWorker.h"

namespace tavrel {

namespace {

// Each kind of message has its own tag, so a rank can probe for just the kind it waits for, such
// as READY from one rank or RESULT from any rank.
enum Tag : int { SETUP_TAG = 1, READY_TAG, JOB_TAG, RESULT_TAG, STOP_TAG };
// Rank 0 is the leader; leads() tests the same number.
constexpr int LEADER = 0;
// Jobs a worker holds at once: the next one is there when it finishes one.
constexpr std::size_t JOBS_IN_FLIGHT = 2;

// Waits that nap between looks instead of holding a core. The naps grow up
// to a tenth of the wait before, within bounds: a look comes soon after the
// awaited message, and a long wait wakes the process only a few times.
class NappingWait {
public:
    // Naps double from 1 µs up to a cap of one tenth of the previous wait, held within 20 to 2000
    // µs.
    template <typename Arrived>
    void until(Arrived arrived) {
        using namespace std::chrono;
        const auto start = steady_clock::now();
        // With the first wait's 200 µs, the cap is 20 µs, so naps run 1, 2, 4, 8, 16, 20, 20 µs.
        // After a 50 ms wait the cap becomes 2000 µs.
        const microseconds longest = std::clamp(lastWait_ / 10, SHORTEST_CAP, LONGEST_CAP);
        microseconds nap{1};
        while (!arrived()) {
            std::this_thread::sleep_for(nap);
            nap = std::min(longest, nap * 2);
        }
        // This wait's length sets the cap of the next call on the same object, which is why each
        // caller keeps its own NappingWait.
        lastWait_ = duration_cast<microseconds>(steady_clock::now() - start);
    }

private:
    static constexpr std::chrono::microseconds SHORTEST_CAP{20};
    static constexpr std::chrono::microseconds LONGEST_CAP{2000};
    std::chrono::microseconds lastWait_{200};
};

void waitForMessage(NappingWait& wait, int source, int tag, MPI_Status& status) {
    wait.until([&] {
        int arrived = 0;
        // The probe fills status only when a message is there; receiveMessage then uses its
        // source, tag and size.
        MPI_Iprobe(source, tag, MPI_COMM_WORLD, &arrived, &status);
        return arrived != 0;
    });
}

MessageBytes receiveMessage(const MPI_Status& probed) {
    int size = 0;
    MPI_Get_count(&probed, MPI_BYTE, &size);
    // std::max keeps a negative count from becoming a huge unsigned vector size.
    MessageBytes bytes(static_cast<std::size_t>(std::max(size, 0)));
    // Receives exactly the probed message, by its source and tag.
    MPI_Recv(bytes.data(), size, MPI_BYTE, probed.MPI_SOURCE, probed.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    return bytes;
}

void sendMessage(const MessageBytes& bytes, int destination, int tag) {
    MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, destination, tag, MPI_COMM_WORLD);
}

// Sends that complete while the sender goes on; each keeps its bytes until
// it is done.
class PendingSends {
public:
    PendingSends() = default;
    PendingSends(const PendingSends&) = delete;
    PendingSends& operator=(const PendingSends&) = delete;
    ~PendingSends() { finish(); }

    // A std::list node never moves, so the bytes and the request stay at the addresses MPI_Isend
    // was given while later sends are added.
    void send(MessageBytes bytes, int destination, int tag) {
        Send& sent = sends_.emplace_back();
        sent.bytes = std::move(bytes);
        MPI_Isend(sent.bytes.data(), static_cast<int>(sent.bytes.size()), MPI_BYTE, destination, tag,
                  MPI_COMM_WORLD, &sent.request);
    }
    // Forgets those done.
    void check() {
        // MPI_Test completes a finished request. Only those sends are dropped, and their bytes are
        // freed with them.
        std::erase_if(sends_, [](Send& sent) {
            int done = 0;
            MPI_Test(&sent.request, &done, MPI_STATUS_IGNORE);
            return done != 0;
        });
    }
    // Polls until every send has completed. The destructor calls it so that no buffer is freed
    // while MPI may still read it.
    void finish() {
        NappingWait wait;
        wait.until([this] {
            check();
            return sends_.empty();
        });
    }

private:
    struct Send {
        MessageBytes bytes;
        MPI_Request request = MPI_REQUEST_NULL;
    };
    std::list<Send> sends_;
};

// The leader's side: jobs go out to the worker ranks as they become free,
// and each answer is matched to the oldest job its rank holds (a rank
// answers in the order it was sent).
class MpiScorer final : public CandidateScorer {
public:
    explicit MpiScorer(int workers) : workers_(workers) {}
    int workerCount() const override { return workers_; }
    void evaluate(std::span<EvaluationJob> jobs, const JobDone& done) override;

private:
    int workers_;
    NappingWait resultWait_;
};

// Sends first, then receives until every job sent has an answer. done is called once per answered
// index, in the order the answers arrive.
void MpiScorer::evaluate(std::span<EvaluationJob> jobs, const JobDone& done) {
    PendingSends sends;
    // Indexed by rank. Slot 0 stays empty because rank 0 is the leader.
    std::vector<std::deque<uint32_t>> held(static_cast<std::size_t>(workers_) + 1);
    uint32_t next = 0;
    auto sendNext = [&](int rank) {
        // Once every job has gone out, a rank that becomes free gets nothing more.
        if (next >= jobs.size()) return;
        const JobMessage message{next, jobs[next].genes, jobs[next].stopOnFailure};
        sends.send(encodeJob(message), rank, JOB_TAG);
        held[static_cast<std::size_t>(rank)].push_back(next++);
    };
    // Primes each rank with up to JOBS_IN_FLIGHT jobs, one round at a time. With 3 workers and 5
    // jobs, round 0 gives jobs 0, 1 and 2 to ranks 1, 2 and 3, and round 1 gives jobs 3 and 4 to
    // ranks 1 and 2.
    for (std::size_t round = 0; round < JOBS_IN_FLIGHT; ++round) {
        for (int rank = 1; rank <= workers_; ++rank) sendNext(rank);
    }
    std::size_t answered = 0;
    // next only grows as answers come in, so the loop ends once every job has been sent and
    // answered.
    while (answered < next) {
        MPI_Status status;
        waitForMessage(resultWait_, MPI_ANY_SOURCE, RESULT_TAG, status);
        const int rank = status.MPI_SOURCE;
        const MessageBytes bytes = receiveMessage(status);
        // Frees the buffers of the job sends that have completed.
        sends.check();
        std::deque<uint32_t>& queue = held[static_cast<std::size_t>(rank)];
        // The answer is not counted, so it cannot end the loop early.
        if (queue.empty()) continue;  // an answer nobody asked for
        EvaluationJob& job = jobs[queue.front()];
        ResultMessage result;
        std::string reason;
        // A bad or mismatched answer still uses up the oldest held job, which keeps the queue in
        // step with the rank's order of answers.
        if (!decodeResult(bytes, result, reason)) {
            job.failure = "worker process " + std::to_string(rank) + ": " + reason;
        } else if (result.index != queue.front()) {
            job.failure = "worker process " + std::to_string(rank) + " answered for another candidate";
        } else {
            job.results = std::move(result.results);
            job.failure = std::move(result.failure);
        }
        const uint32_t index = queue.front();
        queue.pop_front();
        ++answered;
        // The rank is refilled before done runs, so it works while the caller handles the result.
        sendNext(rank);
        if (done) done(index);
    }
}

// A worker's answer to a job.
ResultMessage score(const MessageBytes& bytes, EvaluationWorker* worker, float minScore,
                    const std::string& noWorker) {
    JobMessage job;
    ResultMessage result;
    // decodeJob writes its reason into result.failure. The answer is then sent without an index or
    // results.
    if (!decodeJob(bytes, job, result.failure)) return result;
    result.index = job.index;
    if (worker == nullptr) {
        // noWorker holds the last setup failure, so each job reports why there is no system.
        result.failure = noWorker;
        return result;
    }
    // Exceptions become the job's failure text, so the worker keeps serving.
    try {
        result.results = worker->evaluate(job.genes, minScore, job.stopOnFailure);
    } catch (const std::exception& error) {
        result.failure = error.what();
    } catch (...) {
        result.failure = "the worker stopped with an unknown error";
    }
    return result;
}

}  // namespace

MpiCluster::MpiCluster() {
    // Null arguments: MPI is given no command-line words.
    MPI_Init(nullptr, nullptr);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiCluster::~MpiCluster() {
    if (leads()) {
        // An empty STOP message to each worker rank ends its serve loop.
        for (int rank = 1; rank < size_; ++rank) sendMessage({}, rank, STOP_TAG);
    }
    MPI_Finalize();
}

// The worker ranks' loop. It returns 0 only on STOP; messages with other tags are received and
// dropped.
int MpiCluster::serve() {
    std::unique_ptr<EvaluationWorker> worker;
    float minScore = 0.0f;
    std::string noWorker = "the worker process was given no system";
    NappingWait wait;
    for (;;) {
        MPI_Status status;
        // Only messages from the leader are awaited, of any tag.
        waitForMessage(wait, LEADER, MPI_ANY_TAG, status);
        const MessageBytes bytes = receiveMessage(status);
        if (status.MPI_TAG == STOP_TAG) return 0;
        if (status.MPI_TAG == JOB_TAG) {
            sendMessage(encodeResult(score(bytes, worker.get(), minScore, noWorker)), LEADER, RESULT_TAG);
        } else if (status.MPI_TAG == SETUP_TAG) {
            SetupMessage setup;
            ResultMessage ready;
            // The old worker is dropped before the new one is built, so a failed setup leaves no
            // system at all.
            worker.reset();
            if (decodeSetup(bytes, setup, ready.failure)) {
                try {
                    worker = std::make_unique<EvaluationWorker>(setup.setup);
                    // minScore changes only when the worker was built.
                    minScore = setup.minScore;
                } catch (const std::exception& error) {
                    ready.failure = error.what();
                }
            }
            if (!ready.failure.empty()) noWorker = ready.failure;
            // A READY answer goes back whether or not the setup worked. Its failure text is empty
            // on success.
            sendMessage(encodeResult(ready), LEADER, READY_TAG);
        }
    }
}

std::unique_ptr<CandidateScorer> MpiCluster::connect(const EvaluationSetup& setup, float minScore,
                                                     std::string& reason) {
    // With one process there is no rank to do the scoring.
    if (size_ < 2) {
        reason = "no worker processes: start tvrsim --mpi with mpirun -np 2 or more";
        return nullptr;
    }
    const MessageBytes message = encodeSetup({setup, minScore});
    // The setup goes to every rank before any answer is awaited, so the workers build their
    // systems at the same time.
    for (int rank = 1; rank < size_; ++rank) sendMessage(message, rank, SETUP_TAG);
    reason.clear();
    NappingWait wait;
    for (int rank = 1; rank < size_; ++rank) {
        MPI_Status status;
        waitForMessage(wait, rank, READY_TAG, status);
        ResultMessage ready;
        std::string unreadable;
        if (!decodeResult(receiveMessage(status), ready, unreadable)) ready.failure = unreadable;
        // Only the first failing rank is named in reason, but every rank's answer is still
        // received.
        if (!ready.failure.empty() && reason.empty()) {
            reason = "worker process " + std::to_string(rank) + ": " + ready.failure;
        }
    }
    if (!reason.empty()) return nullptr;
    // Every rank but the leader is a worker.
    return std::make_unique<MpiScorer>(size_ - 1);
}

}  // namespace tavrel
