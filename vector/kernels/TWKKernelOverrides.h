// The interface's kernels, declared as const overrides in the interface's
// order, for inclusion inside the body of each kernel class (after
// "public:"): every class implements all of them, and one list keeps the
// classes' declarations from drifting apart. The slots are documented in
// TWKSIMD.h. No include guard: each class includes it once, in its body.

    // 1, 2: in-place cascade of `stages` second-order sections, 6 coefficients
    // (b0 b1 b2 a0 a1 a2, a0 unread) and 2 state values per stage.
    void vBiquadProcess (double* x, unsigned n, const double* coef, double* state, unsigned stages) const override;
    // The override keyword ties this to the interface's float entry: if a parameter type changes
    // there and not here, the compiler reports an error instead of accepting an unrelated new
    // function. A declaration dropped from the list leaves the including class abstract, so no
    // object of it can be created.
    void vBiquadProcess (float* x, unsigned n, const float* coef, float* state, unsigned stages) const override;

    // 3-7: queries about the class itself.
    unsigned getAlignment() const override;
    // These queries are virtual because the answer belongs to the concrete class. Code that holds
    // only an interface reference cannot know at compile time which vector width it will get, so
    // it has to ask the object.
    bool getIsAligned (const float* p) const override;
    bool getIsAligned (const double* p) const override;
    // Float and double need separate answers because a register holds twice as many floats as
    // doubles. A 256-bit register, for example, takes 8 floats or 4 doubles.
    unsigned getNumParallel (const float* p) const override;
    unsigned getNumParallel (const double* p) const override;

    // 8-13: reductions into one element.
    void mean (const float* in, float* out, unsigned n) const override;
    void mean (const double* in, double* out, unsigned n) const override;
    // Since results are bit-exact per class, a definition of a reduction cannot be unrolled
    // further or split into a different number of partial sums without changing its contract.
    // Floating-point addition is not associative, so a new grouping can round to a different last
    // bit.
    void meanSq (const float* in, float* out, unsigned n) const override;
    void meanSq (const double* in, double* out, unsigned n) const override;
    // This has the same parameter list as meanSq, so the compiler will not notice if the bodies or
    // calls of the two are exchanged.
    void sumSq (const float* in, float* out, unsigned n) const override;
    void sumSq (const double* in, double* out, unsigned n) const override;

    // 14-23
    void svDiv (float s, const float* a, float* out, unsigned n) const override;
    void svDiv (double s, const double* a, double* out, unsigned n) const override;
    void vAbs (const float* a, float* out, unsigned n) const override;
    void vAbs (const double* a, double* out, unsigned n) const override;
    // All overloads of a name have to be redeclared together. Declaring just one vAdd in a derived
    // class would hide the base class's other vAdd forms from calls made through that class,
    // although calls through the interface would still find them.
    void vAdd (const float* a, float* io, unsigned n) const override;
    void vAdd (const double* a, double* io, unsigned n) const override;
    void vAdd (const float* a, const float* b, float* out, unsigned n) const override;
    void vAdd (const double* a, const double* b, double* out, unsigned n) const override;
    void vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const override;
    void vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const override;

    // 24-27: interleaved to split complex.
    void vComplexToReal (const float* src, float* re, float* im, unsigned n) const override;
    void vComplexToReal (const double* src, double* re, double* im, unsigned n) const override;
    // The TWKComplex forms are separate entries from the raw scalar forms above, so a class must
    // define both even if one body simply hands its work to the other.
    void vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const override;
    void vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const override;

    // 28, 29: strideF is 1 or -1 (with -1, f points at the filter's last
    // element); strideA and strideOut are unused (unit stride).
    void vConv (const float* a, int strideA, const float* f, int strideF, float* out, int strideOut, unsigned n, unsigned P) const override;
    // The two unused strides stay in the signature because an override has to match the
    // interface's parameter list exactly. Removing them here alone would stop the class from
    // compiling.
    void vConv (const double* a, int strideA, const double* f, int strideF, double* out, int strideOut, unsigned n, unsigned P) const override;

    // 30-39
    void vCopySign (const float* a, const float* b, float* out, unsigned n) const override;
    void vCopySign (const double* a, const double* b, double* out, unsigned n) const override;
    void vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) const override;
    void vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n) const override;
    void vDiv (const float* a, const float* b, float* out, unsigned n) const override;
    void vDiv (const double* a, const double* b, double* out, unsigned n) const override;
    void dotProduct (const float* a, const float* b, float* out, unsigned n) const override;
    void dotProduct (const double* a, const double* b, double* out, unsigned n) const override;
    // Two results are written through two separate pointers, so out1 and out2 must not be the same
    // address, or one result would replace the other.
    void dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const override;
    void dotProduct2 (const double* a, const double* b, const double* c, double* out1, double* out2, unsigned n) const override;

    // 40-43: the calling thread's MXCSR.
    long getDAZFTZMask() const override;
    // The four entries here are const like the kernels, but const covers just the object. The
    // register belongs to the thread, so setCSR and setDAZFTZ can change how later arithmetic on
    // that thread behaves without touching any member.
    long getCSR() const override;
    void setCSR (long value) const override;
    void setDAZFTZ (bool on) const override;

    // 44-59
    void vClip (const float* in, float lo, float hi, float* out, unsigned n) const override;
    void vClip (const double* in, double lo, double hi, double* out, unsigned n) const override;
    void vClr (float* out, unsigned n) const override;
    void vClr (double* out, unsigned n) const override;
    // The output count is m and stands apart from P and factor. factor is signed while P and m are
    // unsigned, so an expression mixing them is computed as unsigned, and a negative intermediate
    // value turns into a very large one.
    void vDownsample (const float* in, int factor, const float* filter, unsigned P, float* out, unsigned m) const override;
    void vDownsample (const double* in, int factor, const double* filter, unsigned P, double* out, unsigned m) const override;
    void vDownsample2 (const float* in1, const float* in2, int factor, const float* filter, unsigned P, float* out1, float* out2, unsigned m) const override;
    void vDownsample2 (const double* in1, const double* in2, int factor, const double* filter, unsigned P, double* out1, double* out2, unsigned m) const override;
    void vFill (float* out, float x, unsigned n) const override;
    void vFill (double* out, double x, unsigned n) const override;
    void vFloor (const float* in, float* out, unsigned n) const override;
    void vFloor (const double* in, double* out, unsigned n) const override;
    void vFrac (const float* in, float* out, unsigned n) const override;
    void vFrac (const double* in, double* out, unsigned n) const override;
    void vInterpQuad (const float* t, const float* p, float* out, unsigned n) const override;
    void vInterpQuad (const double* t, const double* p, double* out, unsigned n) const override;

    // 60-65
    void vMax (const float* a, const float* b, float* out, unsigned n) const override;
    void vMax (const double* a, const double* b, double* out, unsigned n) const override;
    void vMaxMag (const float* a, const float* b, float* out, unsigned n) const override;
    void vMaxMag (const double* a, const double* b, double* out, unsigned n) const override;
    // halve is a single argument for the call, so one setting holds for all n elements. Data that
    // needs both settings has to be split into two calls.
    void vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const override;
    void vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const override;

    // 66-83
    void vMul (const float* a, float* io, unsigned n) const override;
    void vMul (const double* a, double* io, unsigned n) const override;
    void vMul (const float* a, const float* b, float* out, unsigned n) const override;
    void vMul (const double* a, const double* b, double* out, unsigned n) const override;
    // 70, 71: a converted to T, times b, truncated toward zero to int.
    void vMul (const int* a, const float* b, int* out, unsigned n) const override;
    // A 32-bit int converts to double exactly, so here the conversion loses nothing. In the float
    // form above, integers beyond 16777216 may be rounded first: 16777217 becomes 16777216 before
    // the multiplication.
    void vMul (const int* a, const double* b, int* out, unsigned n) const override;
    // Whether a product and sum are fused or rounded separately is part of the bit-exact contract.
    // With a and b both 1 + 2^-12 and c equal to -(1 + 2^-11), separate float rounding gives 0,
    // because the product's last term 2^-24 is rounded away, while a fused step gives 2^-24.
    // Exchanging one for the other in a kernel changes its results.
    void vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const override;
    void vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const override;
    void vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const override;
    void vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const override;
    // Four inputs and the output are consecutive pointers of one element type. A definition with
    // two inputs exchanged still compiles, so the parameter order has to be compared with the
    // interface by eye.
    void vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const override;
    void vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const override;
    void vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const override;
    void vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const override;
    void vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const override;
    void vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const override;
    void vNeg (const float* a, float* out, unsigned n) const override;
    void vNeg (const double* a, double* out, unsigned n) const override;

    // 84, 85: c[0] is the highest power; m is at most 64.
    void vPoly (const float* x, const float* c, unsigned m, float* out, unsigned n) const override;
    // The limit on m is a precondition for the caller. The kernels check nothing, so a larger m is
    // not reported.
    void vPoly (const double* x, const double* c, unsigned m, double* out, unsigned n) const override;

    // 86-95
    void vRec (const float* a, float* out, unsigned n) const override;
    void vRec (const double* a, double* out, unsigned n) const override;
    void vsDiv (const float* a, float s, float* out, unsigned n) const override;
    void vsDiv (const double* a, double s, double* out, unsigned n) const override;
    void vSignSplit (const float* in, float* pos, float* neg, unsigned n, bool negate) const override;
    void vSignSplit (const double* in, double* pos, double* neg, unsigned n, bool negate) const override;
    // The input is const and the result goes to idx, so the data itself stays in place and the
    // caller receives positions instead of reordered values.
    void vSortIndex (const float* in, int* idx, unsigned n, bool ascending) const override;
    void vSortIndex (const double* in, int* idx, unsigned n, bool ascending) const override;
    void vSub (const float* a, const float* b, float* out, unsigned n) const override;
    void vSub (const double* a, const double* b, double* out, unsigned n) const override;

    // 96-101: the int forms wrap modulo 2^32.
    void vsAdd (const float* a, float s, float* out, unsigned n) const override;
    void vsAdd (const double* a, double s, double* out, unsigned n) const override;
    // Signed overflow is undefined in C++, so a plain int addition in a scalar loop does not
    // guarantee the wrap. Adding as unsigned and converting back does: 2147483647 + 1 becomes
    // -2147483648.
    void vsAdd (const int* a, int s, int* out, unsigned n) const override;
    void vsMul (const float* a, float s, float* out, unsigned n) const override;
    void vsMul (const double* a, double s, double* out, unsigned n) const override;
    // The low 32 bits of a product are the same for signed and unsigned factors, so the wrapped
    // result can be computed in unsigned arithmetic. For example, 65536 * 65536 is 2^32 and leaves
    // 0.
    void vsMul (const int* a, int s, int* out, unsigned n) const override;

    // 102-117
    void vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const override;
    void vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const override;
    void vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const override;
    void vsMulsAdd (const double* a, double s1, double s2, double* out, unsigned n) const override;
    void vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const override;
    void vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n) const override;
    void vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const override;
    void vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const override;
    void vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const override;
    void vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const override;
    // The in-place form has one array and the form further down has two, so the argument count
    // separates them. Both need their own definition.
    void vSq (float* io, unsigned n) const override;
    void vSq (double* io, unsigned n) const override;
    void vSq (const float* a, float* out, unsigned n) const override;
    void vSq (const double* a, double* out, unsigned n) const override;
    // Both arrays are read and written, so a definition must hold the old values of one side
    // before storing over it.
    void vSwap (float* a, float* b, unsigned n) const override;
    void vSwap (double* a, double* b, unsigned n) const override;

    // 118-121: table look-ups at x[i] * scale + offset in a table of L entries.
    void vTabi (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const override;
    // The position is computed in the element type, which limits its fraction. Near position 65536
    // a float moves in steps of 1/128, while the double form keeps far finer steps for long
    // tables.
    void vTabi (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const override;
    void vTabiExtrp (const float* x, float scale, float offset, const float* t, unsigned L, float* out, unsigned n) const override;
    void vTabiExtrp (const double* x, double scale, double offset, const double* t, unsigned L, double* out, unsigned n) const override;

    // 122-131
    void vThreshold (const float* in, float t, float* out, unsigned n) const override;
    void vThreshold (const double* in, double t, double* out, unsigned n) const override;
    void vThreshSignedConst (const float* in, float t, float k, float* out, unsigned n) const override;
    void vThreshSignedConst (const double* in, double t, double k, double* out, unsigned n) const override;
    void vSignedThreshold (const float* in, float t, float* out, unsigned n) const override;
    void vSignedThreshold (const double* in, double t, double* out, unsigned n) const override;
    void vTri (const float* in, float amp, float freq, float* out, unsigned n) const override;
    void vTri (const double* in, double amp, double freq, double* out, unsigned n) const override;
    void vTriNorm (const float* in, float* out, unsigned n) const override;
    void vTriNorm (const double* in, double* out, unsigned n) const override;

    // 132-145: complex arithmetic, interleaved and split.
    void zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const override;
    void zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const override;
    void zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const override;
    void zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const override;
    // out points to a const TWKSplitComplex although it receives the result. The const keeps the
    // struct itself from being reassigned; it does not mean that the samples it refers to stay
    // unchanged.
    void zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const override;
    void zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const override;
    // In place, both parts of the product have to be computed before either is stored. Take 1 + 2i
    // times 3 + 4i, which is -5 + 10i: if -5 were stored over the real part first, the imaginary
    // part would come out as -5 * 4 + 2 * 3 = -14 instead of 10.
    void zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const override;
    void zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const override;
    void zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const override;
    void zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const override;
    // ioRe and ioIm are both input and output, unlike the outRe and outIm of zvAdd, so a
    // definition must load them before storing.
    void zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const override;
    void zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const override;
    void zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm,
                            float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n) const override;
    // The list goes on from here with 147. Number 146 is the interface's destructor, which a class
    // overrides implicitly and which therefore needs no line here.
    void zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                            double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const override;

    // 147: two one-section double cascades side by side.
    void vBiquadProcess2 (double* x, double* y, unsigned n, const double* coefX, double* stateX, const double* coefY,
                          double* stateY) const override;
