// FrameworkSequence and FrameworkHandler: chains that continue at once or later, interruption by a newer
// sequence, insertion by index and by exact class.
#include "framework/FrameworkSequence.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace FrameworkSequenceTests {

using MorvalenFramework::FrameworkHandler;
using MorvalenFramework::FrameworkSequence;

using Trace = std::vector<std::string>;

// Continues at once from Execute, or waits until the test (standing in for a callback) continues it.
class Step : public FrameworkHandler {
public:
    // The trace is kept by reference, so it must outlive the step. With `waits` set, Execute
    // returns without continuing and the chain stands still until somebody calls Continue on this
    // step.
    Step(std::string name, Trace& trace, bool waits = false) : name_(std::move(name)), trace_(trace), waits_(waits) {}
    void Execute() override {
        trace_.push_back(name_);
        ++executed;
        if (waits_) return;
        // Runs the following steps inside this call, up to the first one that waits or to the end
        // of the chain. The "back to" entries therefore appear in reverse order.
        Continue();
        trace_.push_back("back to " + name_);
    }
    int executed = 0;

private:
    std::string name_;
    Trace& trace_;
    bool waits_;
};

// Adds nothing to Step but a type of its own, which lets the insertion tests tell an exact class
// match from a match by base class.
class LoadStep : public Step {
public:
    using Step::Step;
};

class Interrupting : public FrameworkHandler {
public:
    void Execute() override { Interrupt(); }
};

// The whole warning, word for word. It fits only a "MainSequence" that is interrupted by a
// "ReloadMain", so tests that compare with it must use these two names in that order.
const char* const kInterrupted =
    "[Framework] Interrupt previous sequence because another one has started, current = ReloadMain, previous = "
    "MainSequence";

// The current sequence is static and survives from one test to the next, so each test has to hand
// over a clean state.
class FrameworkSequenceTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Leave no current sequence behind for the next test.
        if (FrameworkSequence::LastSequence()) {
            tf::LogCapture quiet;
            // Creating a sequence interrupts the one left over, and its only step then interrupts
            // the new one, which clears LastSequence. An empty sequence would not do: it stays
            // current after Start.
            FrameworkSequence::Create("teardown")->Next(std::make_shared<Interrupting>())->Start();
        }
    }
    // Counts how often End is raised. The counter is usually a local of the test, so a sequence
    // made here must be finished or replaced before the test returns; otherwise TearDown would
    // interrupt it and write to a counter that is gone.
    std::shared_ptr<FrameworkSequence> Make(std::string_view name, int* ends) {
        auto s = FrameworkSequence::Create(name);
        s->End.Add([ends] { ++*ends; });
        return s;
    }

    // A member of the fixture, so it outlives the local steps that refer to it.
    Trace trace;
    tf::LogCapture log;
};

TEST_F(FrameworkSequenceTest, HandlersThatContinueAtOnceNestAndStopBeforeStartReturns) {
    int ends = 0;
    auto s = Make("Chain", &ends);
    s->End.Add([this] { trace.push_back("End"); });
    s->Next(std::make_shared<Step>("A", trace))->Next(std::make_shared<Step>("B", trace))->Next(std::make_shared<Step>("C", trace));
    // A sequence becomes current when it is created, before Start.
    EXPECT_EQ(FrameworkSequence::LastSequence(), s);

    s->Start();
    // Each Continue calls the next Execute from within, so C reaches the end of the chain and
    // raises End while A, B and C are all still on the call stack. Only then do the three calls
    // return, innermost first.
    EXPECT_EQ(trace, (Trace{"A", "B", "C", "End", "back to C", "back to B", "back to A"}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(FrameworkSequence::LastSequence(), nullptr);
    EXPECT_TRUE(log.entries().empty());

    // Nothing prevents running it again.
    trace.clear();
    s->Start();
    EXPECT_EQ(trace.front(), "A");
    EXPECT_EQ(ends, 2);
}

TEST_F(FrameworkSequenceTest, AnEmptyNameGivesDefault) {
    EXPECT_EQ(FrameworkSequence::Create("")->Name(), "Default");
    EXPECT_EQ(FrameworkSequence::Create()->Name(), "Default");
    EXPECT_EQ(FrameworkSequence::Create("MainSequence")->Name(), "MainSequence");
}

TEST_F(FrameworkSequenceTest, AnEmptySequenceStaysCurrentUntilAnotherIsConstructed) {
    int ends = 0;
    auto empty = Make("MainSequence", &ends);
    // With no step there is nobody to call Continue, so Start neither raises End nor clears
    // LastSequence.
    empty->Start();
    EXPECT_EQ(FrameworkSequence::LastSequence(), empty);
    EXPECT_EQ(ends, 0);

    // Creating the new sequence is enough to interrupt the old one and raise its End; Start is not
    // needed.
    auto reload = FrameworkSequence::Create("ReloadMain");
    EXPECT_EQ(log.Texts(tf::LogLevel::Warning), (std::vector<std::string>{kInterrupted}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(FrameworkSequence::LastSequence(), reload);
}

TEST_F(FrameworkSequenceTest, ANewSequenceInterruptsTheWaitingOneWhoseChainStillFinishesLater) {
    int mainEnds = 0, reloadEnds = 0;
    auto waitTouch = std::make_shared<Step>("wait first touch", trace, /*waits=*/true);
    auto report = std::make_shared<Step>("report level start", trace);
    std::weak_ptr<FrameworkSequence> mainAlive;
    {
        auto main = Make("MainSequence", &mainEnds);
        main->Next(std::make_shared<Step>("load", trace))->Next(waitTouch)->Next(report)->Start();
        mainAlive = main;
    }  // nobody holds the main sequence but LastSequence and its waiting step
    // There is no "back to wait first touch", because a waiting step returns from Execute before
    // that entry. Start has returned as well, with the chain only half done.
    EXPECT_EQ(trace, (Trace{"load", "wait first touch", "back to load"}));

    auto reload = Make("ReloadMain", &reloadEnds);
    // Never started, so its End can only stay at 0 in the checks below.
    reload->Next(std::make_shared<Step>("unload", trace, /*waits=*/true));
    EXPECT_EQ(log.Texts(tf::LogLevel::Warning), (std::vector<std::string>{kInterrupted}));
    EXPECT_EQ(mainEnds, 1);
    EXPECT_EQ(FrameworkSequence::LastSequence(), reload);
    EXPECT_FALSE(mainAlive.expired()) << "its waiting step keeps the old sequence";

    // The first touch arrives after all: the old chain runs on, raises the old End again and clears
    // LastSequence although it now names ReloadMain.
    waitTouch->Continue();
    EXPECT_EQ(report->executed, 1);
    // Once for the interruption and once for reaching the end of the chain. A listener on End must
    // therefore bear being called twice.
    EXPECT_EQ(mainEnds, 2);
    EXPECT_EQ(reloadEnds, 0);
    EXPECT_EQ(FrameworkSequence::LastSequence(), nullptr);
    EXPECT_TRUE(mainAlive.expired()) << "a finished chain does not keep itself alive";
}

TEST_F(FrameworkSequenceTest, InterruptEndsTheSequenceWithoutRunningTheRest) {
    int ends = 0;
    auto after = std::make_shared<Step>("after", trace);
    auto s = Make("Main", &ends);
    // "first" continues into the interrupting step, which ends the sequence from inside Start. End
    // is still raised, exactly once.
    s->Next(std::make_shared<Step>("first", trace))->Next(std::make_shared<Interrupting>())->Next(after)->Start();
    EXPECT_EQ(after->executed, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(FrameworkSequence::LastSequence(), nullptr);
}

TEST_F(FrameworkSequenceTest, ASequenceIsKeptAliveByItsRunningStepOnly) {
    std::weak_ptr<FrameworkSequence> weak;
    auto waiting = std::make_shared<Step>("waiting", trace, true);
    {
        auto s = FrameworkSequence::Create("Short");
        // The chain finishes inside Start and clears LastSequence, so the local pointer is the
        // last owner and the sequence goes with the scope.
        s->Next(std::make_shared<Step>("done", trace))->Start();  // stops at once
        weak = s;
    }
    EXPECT_TRUE(weak.expired());
    {
        auto s = FrameworkSequence::Create("Waiting");
        s->Next(waiting)->Start();
        weak = s;
        // The new sequence takes the place in LastSequence. From here on "Waiting" is held by `s`
        // until the scope ends, and after that only through its unfinished step.
        FrameworkSequence::Create("Newer");  // LastSequence lets go of "Waiting"
    }
    EXPECT_FALSE(weak.expired());
    // Ending the step releases the sequence, although the test still holds the step itself.
    waiting->Continue();
    EXPECT_TRUE(weak.expired());
}

TEST_F(FrameworkSequenceTest, InsertAfterAndBeforeMatchTheExactClassFirstOccurrence) {
    auto s = FrameworkSequence::Create("Main");
    auto derived = std::make_shared<LoadStep>("load", trace);
    auto plain1 = std::make_shared<Step>("step1", trace);
    auto plain2 = std::make_shared<Step>("step2", trace);
    s->Next(derived)->Next(plain1)->Next(plain2);

    auto afterStep = std::make_shared<Step>("after step", trace);
    auto beforeStep = std::make_shared<Step>("before step", trace);
    auto beforeLoad = std::make_shared<Step>("before load", trace);
    // LoadStep derives from Step but is passed over, so the new step goes behind step1. This call
    // has to come before the next one: "before step" is itself a Step and would then be the first
    // match.
    EXPECT_EQ(s->InsertAfter<Step>(afterStep), s);
    s->InsertBefore(typeid(Step), beforeStep);
    s->InsertBefore<LoadStep>(beforeLoad);
    EXPECT_TRUE(log.entries().empty());

    s->Start();
    // Six steps leave two entries each. The first seven are the six names in running order and the
    // first return, which is that of the last step.
    EXPECT_EQ(trace.size(), 12u);
    trace.resize(7);
    EXPECT_EQ(trace, (Trace{"before load", "load", "before step", "step1", "after step", "step2", "back to step2"}));
}

TEST_F(FrameworkSequenceTest, InsertingByAMissingClassLogsAndChangesNothing) {
    auto s = FrameworkSequence::Create("Main");
    s->Next(std::make_shared<Step>("a", trace));
    auto extra = std::make_shared<Step>("extra", trace);
    EXPECT_EQ(s->InsertAfter<LoadStep>(extra), s);
    s->InsertBefore<Interrupting>(extra);
    // The extra step was not appended as a fallback, and the sequence is still returned so that
    // calls can be chained.
    EXPECT_EQ(s->Handlers().size(), 1u);
    EXPECT_EQ(log.Texts(tf::LogLevel::Error),
              (std::vector<std::string>{"[Framework] Cant insert handler because specified type is not found",
                                        "[Framework] Cant insert handler because specified type is not found"}));
}

TEST_F(FrameworkSequenceTest, InsertAtTheFrontOfARunningChainLeavesTheRunningStepAlone) {
    int ends = 0;
    auto first = std::make_shared<Step>("first", trace, true);
    auto second = std::make_shared<Step>("second", trace);
    auto s = Make("Main", &ends);
    s->Next(first)->Next(second)->Start();

    auto front = std::make_shared<Step>("front", trace);
    s->Insert(0, front);
    // The new front is linked to the old one, even though the old one is already running.
    EXPECT_EQ(front->nextHandler, first);
    EXPECT_EQ(s->Handlers().front(), front);

    first->Continue();
    // The chain only moves forward from the running step, so a step put in before it is not run in
    // this pass.
    EXPECT_EQ(front->executed, 0);
    EXPECT_EQ(second->executed, 1);
    EXPECT_EQ(ends, 1);

    // The list now holds front, first and second. Valid indexes run from 0 to the size, so -1 and
    // 4 throw, while 3 appends.
    EXPECT_THROW(s->Insert(-1, front), std::out_of_range);
    EXPECT_THROW(s->Insert(4, front), std::out_of_range);
    EXPECT_NO_THROW(s->Insert(3, std::make_shared<Step>("appended", trace)));
}

TEST_F(FrameworkSequenceTest, AStepAppendedWhileTheLastOneWaitsRunsAfterIt) {
    int ends = 0;
    auto last = std::make_shared<Step>("last", trace, true);
    auto s = Make("Main", &ends);
    s->Next(last)->Start();
    auto appended = std::make_shared<Step>("appended", trace);
    // The running step gets its successor here, after its Execute has returned. That works because
    // the successor is looked up in Continue and not fixed at Start.
    s->Next(appended);
    last->Continue();
    EXPECT_EQ(appended->executed, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(FrameworkSequenceTest, AStepStartsItsSuccessorBeforeReportingItsEnd) {
    Step alone("alone", trace, true);  // not even owned by a shared_ptr
    // With neither a successor nor an Ended callback, both calls do nothing.
    alone.Continue();
    alone.Interrupt();

    // The successor starts before the end of its predecessor is reported.
    auto head = std::make_shared<Step>("head", trace, true);
    auto tail = std::make_shared<Step>("tail", trace);
    // Linked by hand without a FrameworkSequence, which is why LastSequence is still null at the
    // end.
    head->SetNext(tail);
    head->Ended = [this](bool hasNext) { trace.push_back(hasNext ? "head ended, next started" : "head ended"); };
    tail->Ended = [this](bool hasNext) { trace.push_back(hasNext ? "tail ended, next started" : "tail ended"); };
    head->Continue();
    // The tail has no successor and reports a plain end before its Execute returns. Only after
    // that does the head's Continue go on to report its own end.
    EXPECT_EQ(trace, (Trace{"tail", "tail ended", "back to tail", "head ended, next started"}));
    // Interrupt reports an end without a successor, although one is linked, and does not run the
    // tail again.
    head->Interrupt();
    EXPECT_EQ(trace.back(), "head ended");
    EXPECT_EQ(tail->executed, 1);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(FrameworkSequence::LastSequence(), nullptr);
}

}  // namespace FrameworkSequenceTests
